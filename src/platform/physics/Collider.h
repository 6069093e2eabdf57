#pragma once

#include <cstdint>
#include <string>
#include <utility>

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
  void SetIsTrigger(bool isTrigger) { Changed(m_isTrigger, isTrigger); }
  /// Offset of the shape from the object's origin, in the object's local space (scaled).
  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 center) { Changed(m_center, center); }
  /// Sliding friction, >= 0; a contact uses the smaller of both colliders' values.
  float friction() const { return m_friction; }
  void SetFriction(float friction) { Changed(m_friction, friction); }
  /// Restitution 0..1; a contact uses the mean of both colliders' values.
  float bounciness() const { return m_bounciness; }
  void SetBounciness(float bounciness) { Changed(m_bounciness, bounciness); }
  /// Collision layer by name, one of the scene's "layers" or "Default" (the default). Which
  /// layers meet is the scene's "layerPairsOff"; an unknown name loads as an error and, set
  /// from code, acts as "Default".
  const std::string& layer() const { return m_layer; }
  void SetLayer(std::string layer) { Changed(m_layer, std::move(layer)); }

  /// The running body on this object or on the nearest ancestor that has one, else nullptr.
  Rigidbody* attachedRigidbody() const;
  /// The primitive this collider describes (the physics system builds from it each step).
  virtual ColliderShape Shape() const = 0;
  /// Rises at every setter call, so the physics system rebuilds only colliders that changed.
  std::uint32_t version() const { return m_version; }

  void Describe(Fields& fields) override;
  std::string CheckData() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  template <class T, class U>
  void Changed(T& field, U&& value) {
    field = std::forward<U>(value);
    ++m_version;
  }

 private:
  bool m_isTrigger = false;
  Vec3 m_center{0, 0, 0};
  float m_friction = 0.6f;
  float m_bounciness = 0;
  std::string m_layer = "Default";
  std::uint32_t m_version = 0;
};

}  // namespace rb
