#pragma once

#include <string>
#include <vector>

namespace rb {

class Engine;

/// What a level scene needs to be playable and winnable, checked before it ships (the
/// `--check-assets` run): its hub and number, the guard links of its captives, something to
/// win, every object the player or an enemy walks to on the navmesh and reachable from the
/// player's start, nothing inside a wall or under the floor.
class LevelCheck {
 public:
  /// Farthest an object may stand from the navmesh point it is walked to from (metres).
  static constexpr float kNavSnap = 1.0f;
  /// Probes start this high above an object's origin (its feet), metres.
  static constexpr float kProbeHeight = 0.5f;
  /// Radius of the probe that finds an object stuck in a wall, metres. With the height above,
  /// feet more than 0.3 m under the floor count as inside it.
  static constexpr float kProbeRadius = 0.2f;
  /// Farthest below the probe the floor may be (pickups float a little), metres.
  static constexpr float kFloorReach = 3.0f;

  /// Builds the scene of level `level` ("1" to "5") as the game loads it, navmesh included,
  /// and checks it. One line per problem, naming the level, the object's path and what is
  /// wrong; empty when the level passes. The engine is left on that scene (or on the one
  /// before when the scene cannot be built or woken).
  static std::vector<std::string> Run(Engine& engine, int level);
};

}  // namespace rb
