/*
 * Flattens a mesh the draw list met into one interleaved vertex array and one triangle list ready
 * for upload. Model parts, or a single generated primitive, go through the same append step, which
 * rebases each piece's indices onto the shared array. Indices are gathered at 32 bits first,
 * because their final width depends on the total vertex count.
 */
#include "desktop/render/MeshVertices.h"

#include <limits>

#include "desktop/render/DrawList.h"
#include "platform/render/MeshData.h"
#include "platform/render/Model.h"

namespace rb {

namespace {

struct Surface {
  Color base{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
  float shininess = 0.3f;
  float metallic = 0;
};

void Append(const MeshData& mesh, const Surface& s, int part, std::vector<float>& out,
            std::vector<std::uint32_t>& indices) {
  // Vertices already in the array: with 36 floats present this is 2, so the mesh's own index 1 is
  // stored as 3.
  const auto first = static_cast<std::uint32_t>(out.size() / MeshVertices::kFloatsPerVertex);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, s.base.r, s.base.g, s.base.b,
                           s.base.a, s.emissive.r, s.emissive.g, s.emissive.b, s.shininess,
                           static_cast<float>(part), s.metallic});
  }
  // The range check uses the mesh's own count, before rebasing, so an index cannot land on another
  // piece's vertices.
  for (std::uint32_t index : mesh.indices)
    if (index < mesh.positions.size()) indices.push_back(first + index);
}

}  // namespace

MeshVertices BuildMeshVertices(const MeshInfo& info) {
  MeshVertices out;
  std::vector<std::uint32_t> indices;
  if (info.key.model) {
    const Model& model = *info.key.model;
    for (std::size_t part = 0; part < info.restParts.size(); ++part) {
      for (const Model::Primitive& p : model.meshes()[info.restParts[part].mesh].primitives) {
        Surface s{p.baseColor, p.emissive, p.shininess, p.metallic};
        Append(p.geometry, s, static_cast<int>(part), out.vertices, indices);
      }
    }
  } else {
    // Unit size (the instance matrix sizes it), except the capsule, built at its size.
    const Vec3 size = info.key.shape == PrimitiveShape::Capsule ? info.key.size : Vec3(1);
    Append(BuildPrimitive(info.key.shape, size), Surface{}, 0, out.vertices, indices);
  }
  // At 65535 vertices the highest index is 65534 and still fits 16 bits; one vertex more goes
  // wide.
  if (out.VertexCount() <= std::numeric_limits<std::uint16_t>::max()) {
    out.indices16.assign(indices.begin(), indices.end());
  } else {
    out.indices32 = std::move(indices);
  }
  return out;
}

}  // namespace rb
