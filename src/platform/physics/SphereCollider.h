#pragma once

#include "platform/physics/Collider.h"

namespace rb {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
 public:
  /// Metres in local space.
  float radius() const { return m_radius; }
  void SetRadius(float radius) { Changed(m_radius, radius); }

  ColliderShape Shape() const override;
  void Describe(Fields& fields) override;

 private:
  float m_radius = 0.5f;
};

}  // namespace rb
