#pragma once

#include "platform/physics/Collider.h"

namespace rb {

/// An oriented box centred on the collider's center.
class BoxCollider : public Collider {
 public:
  /// Edge lengths in local space, metres (the object's scale applies on top).
  Vec3 size() const { return m_size; }
  void SetSize(Vec3 size) { Changed(m_size, size); }

  ColliderShape Shape() const override;
  void Describe(Fields& fields) override;

 private:
  Vec3 m_size{1, 1, 1};
};

}  // namespace rb
