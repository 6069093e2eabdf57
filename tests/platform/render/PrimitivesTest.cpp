#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Primitives.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

struct ShapeCase {
  const char* name;
  Vec3 size;
  Vec3 halfExtents;  // the bounds the mesh must fill exactly
};

class PrimitivesTest : public ::testing::TestWithParam<ShapeCase> {};

// Every shape: sized here, centred, closed under the engine's winding rule, unit normals that
// agree with their faces, a UV per vertex.
TEST_P(PrimitivesTest, BuildsASizedMeshFacingOutward) {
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
    Shapes, PrimitivesTest,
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

TEST(Primitives, CapsuleEndsStayRoundUnderAnySize) {
  // A 1.8 m tall, 0.6 m wide capsule: its ends are half-spheres of radius 0.3, so 0.3 m
  // below the top the mesh is still 0.3 m from the axis, and at the top it meets the axis.
  const MeshData mesh = BuildPrimitive(PrimitiveShape::Capsule, {0.6f, 1.8f, 0.6f});
  float widestNearTop = 0;
  for (const Vec3& p : mesh.positions) {
    const float radius = std::hypot(p.x, p.z);
    EXPECT_LE(radius, 0.3f + 1e-5f);
    if (p.y > 0.9f - 1e-5f) {
      EXPECT_NEAR(radius, 0.0f, 1e-5f);
    }
    if (std::abs(p.y - 0.6f) < 1e-4f) widestNearTop = std::max(widestNearTop, radius);
    // On an end, the distance to the end's centre is the radius.
    if (p.y > 0.6f + 1e-4f) {
      EXPECT_NEAR(glm::length(p - Vec3(0, 0.6f, 0)), 0.3f, 1e-4f);
    }
  }
  EXPECT_NEAR(widestNearTop, 0.3f, 1e-5f);
}

TEST(Primitives, UnknownNamesAndBadSizes) {
  EXPECT_FALSE(ParsePrimitiveShape("teapot").has_value());
  EXPECT_FALSE(ParsePrimitiveShape("Box").has_value());  // names are exact
  EXPECT_FALSE(ParsePrimitiveShape("").has_value());
  const MeshData flat = BuildPrimitive(PrimitiveShape::Box, {-1, NAN, 2});
  EXPECT_TRUE(VecNear(flat.boundsMin, {0, 0, -1}, 1e-6f));
  EXPECT_TRUE(VecNear(flat.boundsMax, {0, 0, 1}, 1e-6f));
  for (const Vec3& n : flat.normals) EXPECT_TRUE(std::isfinite(n.x + n.y + n.z));
}

}  // namespace
}  // namespace rb::test
