#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Primitives.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

TEST(PrimitivesTest, CapsuleEndsStayRoundUnderAnySize) {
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

TEST(PrimitivesTest, UnknownNamesAndBadSizes) {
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
