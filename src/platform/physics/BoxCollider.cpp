/*
 * Copies the edge lengths into the shape unscaled and adds them to the fields the base collider
 * describes.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Fields.h"

namespace rb {

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.size = m_size;
  return shape;
}

void BoxCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Value("size", m_size);
}

}  // namespace rb
