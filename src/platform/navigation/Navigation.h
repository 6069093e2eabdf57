#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"

namespace rb {

class Engine;
class NavMeshAgent;
class Scene;
struct NavMeshData;
struct NavMeshSettings;

/// The navigation module: the level's navmesh, built from its static solid colliders when a
/// scene loads, path queries on it, and the crowd that moves every running NavMeshAgent once
/// per frame after Update. Owned by the engine (engine.navigation()); main thread only;
/// deterministic for the same scene and inputs.
///
/// Scene settings read at build time: "agentRadius" (0.4 m, clearance from walls),
/// "agentHeight" (1.8 m, headroom), "cellSize" and "cellHeight" (0.2 and 0.1 m, the voxels), and
/// "avoidance0".."avoidance3" ([divisions, rings, depth] of the crowd's velocity sampling for
/// agents of that avoidanceType) and "avoidanceRange0".."avoidanceRange3" (how far, in agent
/// radii, 2 to 32, they look for neighbours: 12, but 3 for type 1, the crowd type).
/// Steps up to 0.4 m and slopes up to 45 degrees are walkable.
///
/// A level's mesh may be baked ahead of time into assets/navmesh/<scene>.bin (WriteBake,
/// `rescue-brawl --bake-navmesh`). A scene loads its baked mesh when the file was made from
/// the same geometry and settings, and builds its own (with one log line) when it was not or
/// the file is corrupt.
class Navigation : public EngineSystem {
 public:
  /// Agents the crowd holds before it grows (it doubles whenever it is full). Small: every
  /// crowd step walks all of its slots, the empty ones too, and a level has a few dozen.
  static constexpr int kInitialCrowdCapacity = 64;
  /// Avoidance quality levels an agent can pick (NavMeshAgent::avoidanceType).
  static constexpr int kAvoidanceTypes = 4;

  /// What a scene's baked file is worth.
  enum class BakeState { Missing, Current, Stale, Corrupt };

  /// Built by the engine after physics and animation.
  explicit Navigation(Engine& engine);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// Builds the navmesh of `scene` now (tests, tools, levels changed from code) and places
  /// every running agent on it, keeping their destinations. False when no mesh came out: with
  /// an error line when the build failed, with a warning when agents wait for a mesh and
  /// nothing in the scene is walkable, silently otherwise. Either way the old mesh is gone.
  bool Rebuild(Scene& scene);
  bool HasNavMesh() const;
  /// True when the current mesh came from a baked file rather than a build.
  bool MeshWasBaked() const;
  /// Writes the current mesh as the baked file `file` (directories made as needed); false
  /// with `error` without a mesh or when the file cannot be written.
  bool WriteBake(const std::filesystem::path& file, std::string& error) const;
  /// Where the baked mesh of scene `sceneName` lives: <assets>/navmesh/<sceneName>.bin.
  static std::filesystem::path BakePath(Engine& engine, const std::string& sceneName);
  /// Reads baked `file` into `data` and compares it with `key` (NavMeshData::Key); `error`
  /// says why for Corrupt.
  static BakeState ReadBake(const std::filesystem::path& file, std::uint64_t key,
                            NavMeshData& data, std::string& error);
  /// What the last build found in its scene's baked file (Missing for unnamed scenes).
  BakeState LastBakeState() const;
  /// The navmesh settings `scene` asks for (defaults where it names none).
  static NavMeshSettings SettingsOf(const Scene& scene);
  /// Wall-clock milliseconds the last build took.
  double LastBuildMilliseconds() const;
  /// Agents on the mesh now.
  std::size_t AgentCount() const;
  /// Polygons of the current mesh (0 without one); for tools and checks.
  int PolygonCount() const;

  /// The mesh point nearest `near` within `maxDistance` metres; false when there is none.
  bool SamplePosition(Vec3 near, float maxDistance, Vec3& onMesh) const;
  /// Corners of the shortest walk from `from` to `to` (both snapped to the mesh as agent
  /// destinations are), start and end included. True only for a complete path; when `to`
  /// cannot be reached the corners lead to the reachable point nearest it and it returns
  /// false; empty corners when an end is off the mesh.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
  /// True when some path from `from` ends within `tolerance` metres of `to` itself.
  bool IsReachable(Vec3 from, Vec3 to, float tolerance = 0.2f) const;
  /// Walks straight along the mesh surface from `from` (snapped) toward `to`: true, with the
  /// point in `hit`, when a mesh edge blocks the way; false when the way is clear or `from` is
  /// off the mesh.
  bool Raycast(Vec3 from, Vec3 to, Vec3& hit) const;

  /// Builds the mesh of the loaded scene.
  void OnSceneLoaded(Scene& scene) override;
  /// Steers and moves every agent by `dt` game seconds, then writes each object's position,
  /// turn and velocity. Nothing moves at dt 0 (paused).
  void AfterRoutines(Scene& scene, float dt) override;

 private:
  friend class NavMeshAgent;
  struct Impl;

  // Called by NavMeshAgent (OnEnable, OnDisable/OnDestroy and its operations).
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vec3 target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vec3 position);
  float RemainingDistance(const NavMeshAgent& agent) const;

  std::unique_ptr<Impl> m_impl;
};

}  // namespace rb
