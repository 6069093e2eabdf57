#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Physics;

/// How AddForce and its siblings read their vector.
enum class ForceMode {
  Force,           ///< newtons, applied over the next physics step
  Acceleration,    ///< m/s^2 over the next step, whatever the mass
  Impulse,         ///< newton-seconds, applied at once at the next step
  VelocityChange,  ///< m/s added at the next step, whatever the mass
};

/// Rotation axes (world) a body may not turn about.
struct RigidbodyConstraints {
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  bool operator==(const RigidbodyConstraints&) const = default;
};

/// Puts its object under the physics simulation. Its shape is every solid collider on the
/// same object; after each physics step the object's world position and rotation are written
/// from the simulation. Moving the transform from code teleports the body at the next step.
/// Setters and forces take effect at the next step.
class Rigidbody : public Component {
 public:
  /// Smallest mass accepted, kg.
  static constexpr float kMinMass = 1e-4f;

  /// kg; values below kMinMass are used as kMinMass.
  float mass() const { return m_mass; }
  void SetMass(float mass) { m_mass = mass; }
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool useGravity) { m_useGravity = useGravity; }
  /// Moved only by its transform or MovePosition/MoveRotation; pushes dynamic bodies.
  bool isKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool isKinematic) { m_isKinematic = isKinematic; }
  /// Linear damping per second, >= 0: each step scales the velocity by 1 / (1 + drag * dt).
  float drag() const { return m_drag; }
  void SetDrag(float drag) { m_drag = drag; }
  /// Angular damping per second, >= 0, applied like drag.
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float angularDrag) { m_angularDrag = angularDrag; }

  RigidbodyConstraints constraints() const {
    return {m_freezeRotationX, m_freezeRotationY, m_freezeRotationZ};
  }
  /// Locks turning about the world axes given (true = frozen); also zeroes that spin.
  void FreezeRotation(bool x, bool y, bool z);

  /// m/s, world space; after a step, the simulated velocity.
  Vec3 velocity() const { return m_velocity; }
  /// The next step starts from this velocity (ignored while kinematic).
  void SetVelocity(Vec3 velocity) { m_velocity = velocity; }
  /// Radians per second about world axes.
  Vec3 angularVelocity() const { return m_angularVelocity; }
  void SetAngularVelocity(Vec3 angularVelocity) { m_angularVelocity = angularVelocity; }

  /// Pushes the centre of mass; ignored while kinematic.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point, which also turns the body about its centre of mass.
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  /// Turns the body: N*m (Force), N*m*s (Impulse), rad/s^2 or rad/s for the mass-free modes.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// World position and rotation of the object (what the body is at, or goes to next step).
  Vec3 position() const;
  Quat rotation() const;
  /// Kinematic bodies travel there during the next step (pushing what is in the way); a
  /// dynamic body is placed there at the next step.
  void MovePosition(Vec3 position) { m_movePosition = position; }
  void MoveRotation(Quat rotation) { m_moveRotation = rotation; }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;

  // What code asked for since the last step; the physics system applies and clears it.
  struct Pending {
    Vec3 force{0, 0, 0};             // N at the centre of mass
    Vec3 impulse{0, 0, 0};           // N*s at the centre of mass
    Vec3 torque{0, 0, 0};            // N*m
    Vec3 torqueImpulse{0, 0, 0};     // N*m*s
    Vec3 spinAcceleration{0, 0, 0};  // rad/s^2, mass free
    Vec3 spinChange{0, 0, 0};        // rad/s, mass free
    // Forces at points: sum of the forces and of position x force, so that the moment about
    // the centre of mass (known only at the step) is sum(p x F) - c x sum(F).
    Vec3 pointForce{0, 0, 0};
    Vec3 pointForceMoment{0, 0, 0};
    Vec3 pointImpulse{0, 0, 0};
    Vec3 pointImpulseMoment{0, 0, 0};
  };

  float m_mass = 1;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  float m_drag = 0;
  float m_angularDrag = 0.05f;
  bool m_freezeRotationX = false;
  bool m_freezeRotationY = false;
  bool m_freezeRotationZ = false;
  Vec3 m_velocity{0, 0, 0};
  Vec3 m_angularVelocity{0, 0, 0};
  Pending m_pending;
  std::optional<Vec3> m_movePosition;
  std::optional<Quat> m_moveRotation;
};

}  // namespace rb
