#include <gtest/gtest.h>

#include "desktop/render/ClipSpace.h"
#include "desktop/render/Frustum.h"
#include "desktop/render/ShadowFit.h"
#include "platform/math/Rotation.h"
#include "platform/render/Primitives.h"

namespace rb {
namespace {

constexpr float kNear = 0.5f;
constexpr float kFar = 100.0f;

Vec3 Ndc(const CameraMatrices& m, Vec3 world) {
  const Vec4 clip = ToClip(m.viewProjection, world);
  return Vec3(clip) / clip.w;
}

// GL's depth of a point `d` metres in front of a perspective camera, worked out by hand from
// the projection's third and fourth rows: z_ndc = (f + n) / (f - n) - 2 f n / ((f - n) d).
float ExpectedDepth(float d) {
  return (kFar + kNear) / (kFar - kNear) - 2 * kFar * kNear / ((kFar - kNear) * d);
}

struct Placed {
  const char* what;
  ViewPose camera;
};

class ClipSpaceTest : public ::testing::TestWithParam<Placed> {};

// Each camera pose sees "ahead", "right" and "up" along its own axes, whatever it is.
TEST_P(ClipSpaceTest, AheadRightAndUpLandWhereTheViewerSeesThem) {
  const ViewPose cam = GetParam().camera;
  const CameraMatrices m = PerspectiveCamera(cam, 60, 16.0f / 9.0f, kNear, kFar);
  const Vec3 forward = Rotate(cam.rotation, kForward);
  const Vec3 right = Rotate(cam.rotation, kRight);
  const Vec3 up = Rotate(cam.rotation, kUp);

  for (float d : {kNear, 2.0f, 10.0f, kFar}) {
    const Vec3 ahead = Ndc(m, cam.position + forward * d);
    EXPECT_NEAR(ahead.x, 0, 1e-4f) << d;
    EXPECT_NEAR(ahead.y, 0, 1e-4f) << d;
    EXPECT_NEAR(ahead.z, ExpectedDepth(d), 1e-4f) << d;
  }
  EXPECT_NEAR(Ndc(m, cam.position + forward * kNear).z, -1, 1e-4f);
  EXPECT_NEAR(Ndc(m, cam.position + forward * kFar).z, 1, 1e-4f);

  const Vec3 toRight = Ndc(m, cam.position + forward * 5.0f + right);
  EXPECT_GT(toRight.x, 0.1f);
  EXPECT_NEAR(toRight.y, 0, 1e-4f);
  const Vec3 toUp = Ndc(m, cam.position + forward * 5.0f + up);
  EXPECT_GT(toUp.y, 0.1f);
  EXPECT_NEAR(toUp.x, 0, 1e-4f);
  // At 5 m with a 60 degree vertical view, 1 m up is 1 / (5 tan 30) of the half height.
  EXPECT_NEAR(toUp.y, 1 / (5 * std::tan(glm::radians(30.0f))), 1e-4f);
  // Behind the camera: w < 0, outside every clip volume.
  EXPECT_LT(ToClip(m.viewProjection, cam.position - forward * 3.0f).w, 0);
}

INSTANTIATE_TEST_SUITE_P(ClipSpace, ClipSpaceTest,
                         ::testing::Values(Placed{"origin", {{0, 0, 0}, IdentityQuat()}},
                                           Placed{"moved", {{3, 2, -7}, IdentityQuat()}},
                                           Placed{"turned right", {{0, 1, 0}, Euler(0, 90, 0)}},
                                           Placed{"looking down", {{1, 8, 1}, Euler(50, 200, 0)}},
                                           Placed{"rolled", {{0, 0, 0}, Euler(10, 30, 25)}}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(ClipSpace, TurnedRightTheWorldsPlusXIsAhead) {
  // Yaw +90 turns +Z toward +X: the camera looks along +X and its right is -Z.
  const CameraMatrices m = PerspectiveCamera({{0, 0, 0}, Euler(0, 90, 0)}, 60, 1, kNear, kFar);
  const Vec3 ahead = Ndc(m, {10, 0, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(ahead.z, ExpectedDepth(10), 1e-4f);
  EXPECT_GT(Ndc(m, {10, 0, -2}).x, 0.1f);
}

TEST(ClipSpace, OutwardFacesReachTheRasteriserClockwise) {
  // A plane primitive facing +Y, seen from above: its triangles, wound by the engine's rule,
  // must turn clockwise in window space, which is the front face the renderer sets.
  const MeshData plane = BuildPrimitive(PrimitiveShape::Plane, {4, 0, 4});
  const CameraMatrices m = PerspectiveCamera({{0, 5, -5}, Euler(45, 0, 0)}, 60, 1, kNear, kFar);
  ASSERT_EQ(plane.indices.size(), 6u);
  for (std::size_t t = 0; t < plane.indices.size(); t += 3) {
    const Vec3 a = Ndc(m, plane.positions[plane.indices[t]]);
    const Vec3 b = Ndc(m, plane.positions[plane.indices[t + 1]]);
    const Vec3 c = Ndc(m, plane.positions[plane.indices[t + 2]]);
    const float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    EXPECT_LT(signedArea, 0) << "triangle " << t / 3;
  }
}

TEST(ClipSpace, OrthographicBoxMapsItsDepthRangeOntoMinusOneToOne) {
  const Mat4 vp = OrthographicProjection(10, 5, 1, 21) * ViewMatrix({{0, 0, 0}, IdentityQuat()});
  EXPECT_NEAR(ToClip(vp, {0, 0, 1}).z, -1, 1e-5f);
  EXPECT_NEAR(ToClip(vp, {0, 0, 21}).z, 1, 1e-5f);
  EXPECT_NEAR(ToClip(vp, {10, 0, 5}).x, 1, 1e-5f);
  EXPECT_NEAR(ToClip(vp, {0, -5, 5}).y, -1, 1e-5f);
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsWhatIsBehindOrAside) {
  const CameraMatrices m = PerspectiveCamera({{0, 1, 0}, IdentityQuat()}, 60, 1, kNear, kFar);
  const Frustum f(m.viewProjection);
  const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  auto at = [&](Vec3 p) { return unit.Transformed(glm::translate(Mat4(1.0f), p)); };
  EXPECT_TRUE(f.Intersects(at({0, 1, 10})));
  EXPECT_FALSE(f.Intersects(at({0, 1, -10})));   // behind
  EXPECT_FALSE(f.Intersects(at({40, 1, 10})));   // far to the right
  EXPECT_FALSE(f.Intersects(at({0, 1, 150})));   // beyond the far plane
  EXPECT_TRUE(f.Intersects(at({5.9f, 1, 10})));  // half inside the right edge (tan 30 * 10 = 5.77)
}

TEST(Bounds, RotatedBoxGrowsToHoldItsCorners) {
  const Bounds unit{{-1, -1, -1}, {1, 1, 1}};
  const Bounds turned = unit.Transformed(glm::mat4_cast(Euler(0, 45, 0)));
  EXPECT_NEAR(turned.max.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.max.y, 1, 1e-5f);
  const Bounds scaled = unit.Transformed(glm::scale(Mat4(1.0f), Vec3(2, 3, 4)));
  EXPECT_NEAR(scaled.max.z, 4, 1e-5f);
  EXPECT_NEAR(scaled.min.y, -3, 1e-5f);
}

TEST(ShadowFit, HoldsTheViewSliceAndDoesNotResizeAsTheCameraTurns) {
  ShadowFitInput in;
  in.camera = {{0, 2, 0}, Euler(10, 0, 0)};
  in.aspect = 16.0f / 9.0f;
  in.shadowDistance = 30;
  in.sunDirection = {0.3f, -1, 0.2f};
  in.mapSize = 1024;
  const ShadowView a = FitShadowView(in);
  // Every corner of the slice lies inside the sun's box.
  const CameraMatrices cam = PerspectiveCamera(in.camera, in.verticalFovDegrees, in.aspect,
                                               in.nearClip, in.shadowDistance);
  const Mat4 toWorld = glm::inverse(cam.viewProjection);
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) {
        const Vec4 w = toWorld * Vec4(x, y, z, 1);
        const Vec4 s = ToClip(a.viewProjection, Vec3(w) / w.w);
        EXPECT_LE(std::abs(s.x), 1.0f);
        EXPECT_LE(std::abs(s.y), 1.0f);
        EXPECT_LE(std::abs(s.z), 1.0f);
      }
  in.camera.rotation = Euler(10, 137, 0);
  const ShadowView b = FitShadowView(in);
  EXPECT_FLOAT_EQ(a.radius, b.radius);
  EXPECT_NEAR(a.texelSize, 2 * a.radius / 1024, 1e-6f);
}

TEST(ShadowFit, MovesInWholeTexels) {
  ShadowFitInput in;
  in.sunDirection = {0, -1, 0.5f};
  in.mapSize = 512;
  const ShadowView a = FitShadowView(in);
  in.camera.position.x += a.texelSize * 0.3f;  // less than a texel: the box stays put
  const ShadowView b = FitShadowView(in);
  const Vec4 pa = ToClip(a.viewProjection, {0, 0, 0});
  const Vec4 pb = ToClip(b.viewProjection, {0, 0, 0});
  // Either the same or exactly one texel (2 / 512 in clip units) apart.
  const float dx = std::abs(pa.x - pb.x) * 512 / 2;
  EXPECT_NEAR(dx - std::round(dx), 0, 1e-3f);
}

}  // namespace
}  // namespace rb
