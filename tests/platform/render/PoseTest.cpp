#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/Pose.h"
#include "platform/render/RigPoses.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

constexpr int kRoot = kRigRoot;
constexpr int kArm = kRigArm;

TEST(PoseTest, ClipKeysInterpolateHoldAndStep) {
  auto model = Rig();
  ASSERT_NE(model, nullptr);
  struct Case {
    const char* clip;
    float seconds;
    Vec3 rootAt;
    Vec3 armAt;
    float armDegrees;
  };
  const std::vector<Case> cases = {
      {"Swing", 0.5f, {0, 1, 0}, {0, 0.5f, 0}, 45}, {"Swing", 1.5f, {0, 1, 0}, {0, 0.5f, 0}, 45},
      {"Swing", 9, {0, 1, 0}, {0, 0.5f, 0}, 0},  // past the end: the last key holds
      {"Lift", -1, {0, 1, 0}, {0, 0, 0}, 0},     // before the first key: the first
      {"Lift", 0.4f, {0, 1, 0}, {0, 0.8f, 0}, 0},   {"Lift", 0.75f, {0, 1, 0}, {0, 1.5f, 0}, 0},
      {"Hop", 0.24f, {0, 1, 0}, {0, 0.5f, 0}, 0},  // step keys jump, never blend
      {"Hop", 0.25f, {0, 1, 4}, {0, 0.5f, 0}, 0},
  };
  for (const Case& c : cases) {
    Pose pose = RestPose(*model);
    SampleClip(*model->FindClip(c.clip), c.seconds, pose);
    const std::string where = std::string(c.clip) + " at " + std::to_string(c.seconds);
    EXPECT_TRUE(VecNear(pose[kRoot].translation, c.rootAt, 1e-5f)) << where;
    EXPECT_TRUE(VecNear(pose[kArm].translation, c.armAt, 1e-5f)) << where;
    EXPECT_NEAR(XDegrees(pose[kArm].rotation), c.armDegrees, 1e-3f) << where;
  }
}

TEST(PoseTest, BlendMixesAndModelSpaceChainsParents) {
  auto model = Rig();
  ASSERT_NE(model, nullptr);
  Pose a = RestPose(*model), b = RestPose(*model);
  SampleClip(*model->FindClip("Swing"), 1, b);  // arm at 90 degrees
  b[kArm].translation = {0, 2.5f, 0};
  BlendPose(a, b, 0.25f);
  EXPECT_NEAR(XDegrees(a[kArm].rotation), 22.5f, 1e-3f);
  EXPECT_TRUE(VecNear(a[kArm].translation, {0, 1, 0}, 1e-5f));

  std::vector<Mat4> m;
  ModelSpaceMatrices(*model, b, m);
  // The arm sits 2.5 m above the root, which is 1 m up; a point 1 m along the arm's +Y is
  // carried by its 90-degree turn about X onto +Z.
  EXPECT_TRUE(VecNear(Vec3(m[kArm][3]), {0, 3.5f, 0}, 1e-5f));
  EXPECT_TRUE(VecNear(Vec3(m[kArm] * Vec4(0, 1, 0, 1)), {0, 3.5f, 1}, 1e-5f));
}

}  // namespace
}  // namespace rb::test
