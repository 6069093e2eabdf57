/*
 * Describes a sphere by its local radius, unscaled here, and lists that radius after the base
 * collider's own fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Fields.h"

namespace rb {

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = m_radius;
  return shape;
}

void SphereCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Value("radius", m_radius);
}

}  // namespace rb
