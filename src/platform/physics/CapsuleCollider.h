#pragma once

#include "platform/physics/Collider.h"

namespace rb {

/// A capsule along the object's local Y axis (a character's body). The radius scales with
/// the larger of the X and Z scales, the height with the Y scale.
class CapsuleCollider : public Collider {
 public:
  /// Metres in local space.
  float radius() const { return m_radius; }
  void SetRadius(float radius) { Changed(m_radius, radius); }
  /// End to end, caps included, metres in local space; below 2 * radius it is a sphere.
  float height() const { return m_height; }
  void SetHeight(float height) { Changed(m_height, height); }

  ColliderShape Shape() const override;
  void Describe(Fields& fields) override;

 private:
  float m_radius = 0.5f;
  float m_height = 2;
};

}  // namespace rb
