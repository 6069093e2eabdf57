/*
 * Fits the bounds to the positions in one pass, starting from the first position so the origin is
 * not included.
 */
#include "platform/render/MeshData.h"

#include <glm/common.hpp>

namespace rb {

void MeshData::ComputeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = positions.front();
  for (const Vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

}  // namespace rb
