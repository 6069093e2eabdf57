#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/render/Primitives.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

struct ShapeCase {
  const char* name;
  Vec3 size;
  Vec3 halfExtents;  // the bounds the mesh must fill exactly
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Every shape: sized here, centred, closed under the engine's winding rule, unit normals that
// agree with their faces, a UV per vertex.
TEST_P(PrimitiveShapeTest, BuildsASizedMeshFacingOutward) {
  const ShapeCase& c = GetParam();
  const auto shape = ParsePrimitiveShape(c.name);
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(PrimitiveShapeName(*shape), c.name);
  const MeshData mesh = BuildPrimitive(*shape, c.size);

  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
  EXPECT_TRUE(VecNear(mesh.boundsMin, -c.halfExtents, 1e-5f));
  EXPECT_TRUE(VecNear(mesh.boundsMax, c.halfExtents, 1e-5f));
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << c.name << " vertex " << i;
    EXPECT_GE(mesh.uvs[i].x, 0.0f);
    EXPECT_LE(mesh.uvs[i].y, 1.0f);
  }
  int faces = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], d = mesh.indices[t + 2];
    ASSERT_LT(std::max({a, b, d}), mesh.positions.size());
    const Vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]);
    if (glm::length(face) < 1e-9f) continue;  // the poles of round shapes
    faces++;
    const Vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[d]) / 3.0f;
    // Front faces point along their normals, and away from the middle of these convex shapes.
    EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[d]), 0.0f)
        << c.name << " triangle " << t / 3;
    if (std::string(c.name) != "plane") {
      EXPECT_GT(glm::dot(face, centre), 0.0f) << c.name << " triangle " << t / 3;
    }
  }
  EXPECT_GT(faces, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapeTest,
    ::testing::Values(ShapeCase{"box", {1, 2, 3}, {0.5f, 1, 1.5f}},
                      ShapeCase{"sphere", {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"sphere", {2, 1, 0.5f}, {1, 0.5f, 0.25f}},
                      ShapeCase{"capsule", {0.6f, 1.8f, 0.6f}, {0.3f, 0.9f, 0.3f}},
                      ShapeCase{"capsule", {1, 0.5f, 1}, {0.5f, 0.25f, 0.5f}},  // squat: a pill
                      ShapeCase{"cylinder", {0.4f, 2, 0.4f}, {0.2f, 1, 0.2f}},
                      ShapeCase{"cone", {1, 1.5f, 1}, {0.5f, 0.75f, 0.5f}},
                      ShapeCase{"plane", {10, 5, 4}, {5, 0, 2}}),
    [](const auto& info) {
      return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace rb::test
