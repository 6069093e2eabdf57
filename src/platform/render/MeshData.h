#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

/// An indexed triangle list on the CPU, in engine space (left-handed, metres), ready for the
/// renderer to upload as is. In numbers: for a triangle (a, b, c), cross(b - a, c - a) points
/// out of the surface (glTF's counter-clockwise, mirrored with the space). The flip into GL's
/// right-handed clip space keeps them clockwise on screen, so the renderer sets its front face
/// to GL_CW. Used by model primitives and Primitives.
struct MeshData {
  std::vector<Vec3> positions;         // metres, mesh space
  std::vector<Vec3> normals;           // unit length, one per position
  std::vector<Vec2> uvs;               // one per position, or empty (the mesh has no texture space)
  std::vector<std::uint32_t> indices;  // three per triangle, each < positions.size()
  /// Axis-aligned bounds of the positions (zero for an empty mesh).
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  /// Recomputes boundsMin/boundsMax from the positions.
  void ComputeBounds();
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace rb
