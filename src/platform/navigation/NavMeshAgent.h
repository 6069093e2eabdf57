#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Navigation;

/// Walks its object over the level's navmesh toward a destination, steering round obstacles
/// and other agents. The Navigation system moves every running agent once per frame after
/// Update (the object's position follows the agent, and it turns toward its motion about Y).
/// Switching the component off takes the agent out of the crowd: it keeps still and ignores
/// destinations. Setters take effect at the next frame.
class NavMeshAgent : public Component {
 public:
  /// Top speed, m/s (>= 0).
  float speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  /// Largest change of velocity, m/s^2 (> 0).
  float acceleration() const { return m_acceleration; }
  void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
  /// Turn rate of the object toward the direction of motion, degrees/s.
  float angularSpeed() const { return m_angularSpeed; }
  void SetAngularSpeed(float angularSpeed) { m_angularSpeed = angularSpeed; }
  /// The agent halts this many metres short of its destination (0: on it, within ~5 cm).
  float stoppingDistance() const { return m_stoppingDistance; }
  void SetStoppingDistance(float stoppingDistance) { m_stoppingDistance = stoppingDistance; }
  /// Body radius in metres, for keeping apart from other agents.
  float radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius; }
  /// Body height in metres.
  float height() const { return m_height; }
  void SetHeight(float height) { m_height = height; }
  /// On: slows down to stop at the destination. Off: keeps full speed to the end and halts
  /// there at once (for patrols that pass through their points).
  bool autoBraking() const { return m_autoBraking; }
  void SetAutoBraking(bool autoBraking) { m_autoBraking = autoBraking; }
  /// Quality of the velocity sampling that steers round other agents: an index (0 to 3) into
  /// the scene's avoidance settings; 0 careful, 1 cheap for large crowds.
  int avoidanceType() const { return m_avoidanceType; }
  void SetAvoidanceType(int avoidanceType) { m_avoidanceType = avoidanceType; }

  /// Heads for `target`, taken to the nearest navmesh point within 2 m across and 4 m up or
  /// down. False, and nothing changes, while the agent is off or off the mesh, or when no mesh
  /// point is that near. An unreachable target makes the agent walk to the reachable point
  /// closest to it and stop there.
  bool SetDestination(Vec3 target);
  /// The navmesh point last headed for (the snapped target).
  Vec3 destination() const { return m_destination; }
  /// World velocity over the last frame, m/s; zero while still or off.
  Vec3 velocity() const { return m_velocity; }
  /// Metres still to go: along the path to where it ends, plus the straight gap from there to
  /// the target as asked (which walking cannot close: the part off the mesh or unreachable).
  /// 0 without a destination.
  float remainingDistance() const;
  /// True from SetDestination until the agent reaches the end of its path (or ResetPath,
  /// Warp, switching off).
  bool hasPath() const { return m_hasPath; }
  /// True when the path ends short of the destination: it cannot be reached.
  bool pathPartial() const { return m_pathPartial; }
  /// Drops the destination; the agent brakes to a halt.
  void ResetPath();
  /// Same as ResetPath.
  void Stop() { ResetPath(); }
  /// Puts the agent (and its object) at the mesh point nearest `position` at once, dropping
  /// its path; false when the agent is off or no mesh point is near.
  bool Warp(Vec3 position);
  /// True while the agent stands on the navmesh (false before a mesh exists, while off, or
  /// when placed too far from any mesh point).
  bool isOnNavMesh() const { return m_onNavMesh; }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Navigation;

  float m_speed = 3.5f;
  float m_acceleration = 8;
  float m_angularSpeed = 120;
  float m_stoppingDistance = 0;
  float m_radius = 0.4f;
  float m_height = 1.8f;
  bool m_autoBraking = true;
  int m_avoidanceType = 0;

  // Kept by Navigation.
  int m_navSlot = -1;
  Vec3 m_destination{0, 0, 0};
  Vec3 m_velocity{0, 0, 0};
  bool m_hasPath = false;
  bool m_pathPartial = false;
  bool m_onNavMesh = false;
};

}  // namespace rb
