/*
 * Passes radius and height on as stored, so a height below twice the radius is not clamped here;
 * both follow the base's fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Fields.h"

namespace rb {

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = m_radius;
  shape.height = m_height;
  return shape;
}

void CapsuleCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Value("radius", m_radius);
  fields.Value("height", m_height);
}

}  // namespace rb
