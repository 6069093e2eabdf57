#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Rigidbody;

/// A collider's primitive in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  /// Box edge lengths, metres.
  Vec3 size{1, 1, 1};
  /// Sphere or capsule radius, metres.
  float radius = 0.5f;
  /// Capsule length along local Y, caps included, metres.
  float height = 2;
  bool operator==(const ColliderShape&) const = default;
};

/// Base of the collision volumes. A solid collider is part of the body on its own object,
/// or static (following its object if that moves); a trigger only reports overlaps. Every
/// change takes effect at the next physics step. Colliders of one object, or of one body,
/// never touch or overlap each other.
class Collider : public Component {
 public:
  /// Overlap-only: reports OnTriggerEnter/Exit and never pushes anything.
  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }
  /// Offset of the shape from the object's origin, in the object's local space (scaled).
  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 center) { m_center = center; }
  /// Sliding friction, >= 0; a contact uses the smaller of both colliders' values.
  float friction() const { return m_friction; }
  void SetFriction(float friction) { m_friction = friction; }
  /// Restitution 0..1; a contact uses the mean of both colliders' values.
  float bounciness() const { return m_bounciness; }
  void SetBounciness(float bounciness) { m_bounciness = bounciness; }

  /// The running body on this object or on the nearest ancestor that has one, else nullptr.
  Rigidbody* attachedRigidbody() const;
  /// The primitive this collider describes (the physics system builds from it each step).
  virtual ColliderShape Shape() const = 0;

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;

 private:
  bool m_isTrigger = false;
  Vec3 m_center{0, 0, 0};
  float m_friction = 0.6f;
  float m_bounciness = 0;
};

}  // namespace rb
