#pragma once

#include <cstdint>
#include <vector>

namespace rb {

struct MeshInfo;

/// A mesh laid out for the GPU: interleaved floats, kFloatsPerVertex a vertex, in this order
///   position xyz (metres, part space) | normal xyz | uv | base colour rgba (linear)
///   | emissive rgb (linear) + shininess | part index + metallic
/// and a triangle list, 16-bit indices when the vertices fit, else 32-bit.
struct MeshVertices {
  static constexpr int kFloatsPerVertex = 18;
  static constexpr int kPositionOffset = 0;
  static constexpr int kNormalOffset = 3;
  static constexpr int kUvOffset = 6;
  static constexpr int kColorOffset = 8;
  static constexpr int kSurfaceOffset = 12;
  static constexpr int kPartOffset = 16;

  std::vector<float> vertices;
  std::vector<std::uint16_t> indices16;
  std::vector<std::uint32_t> indices32;

  int VertexCount() const { return static_cast<int>(vertices.size()) / kFloatsPerVertex; }
  int IndexCount() const {
    return static_cast<int>(indices32.empty() ? indices16.size() : indices32.size());
  }
  bool WideIndices() const { return !indices32.empty(); }
};

/// The vertices of a mesh the draw list met: the primitive's unit (or capsule) mesh in white,
/// or every primitive of the model's parts with their own colours and part indices.
MeshVertices BuildMeshVertices(const MeshInfo& info);

}  // namespace rb
