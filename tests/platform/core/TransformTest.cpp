#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

constexpr float kEps = 1e-5f;

// A chain whose turns are about different axes, so a product taken in the wrong order
// shows: A at (10, 0, 0) yawed 90 and scaled 2; B under it at (0, 0, 1) pitched 90; C under
// B at (0, 0, 1). Yaw 90 maps (x, y, z) to (z, y, -x); pitch 90 maps it to (x, -z, y).
class TransformTest : public EngineTest {
 protected:
  TransformTest()
      : a(scene().CreateObject("A").transform()),
        b(scene().CreateObject("B", &a).transform()),
        c(scene().CreateObject("C", &b).transform()) {
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(AngleAxis(90, kUp));
    a.SetLocalScale({2, 2, 2});
    b.SetLocalPosition({0, 0, 1});
    b.SetLocalRotation(AngleAxis(90, kRight));
    c.SetLocalPosition({0, 0, 1});
  }
  Transform& a;
  Transform& b;
  Transform& c;
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  // B: (10,0,0) + yaw(2 * (0,0,1)) = (12, 0, 0).
  EXPECT_TRUE(VecNear(b.Position(), {12, 0, 0}, kEps));
  // C: pitch((0,0,1)) + (0,0,1) = (0,-1,1); scaled (0,-2,2); yawed (2,-2,0); plus A.
  EXPECT_TRUE(VecNear(c.Position(), {12, -2, 0}, kEps));
  EXPECT_TRUE(VecNear(c.LossyScale(), {2, 2, 2}, kEps));
  // World rotation is parent * local: yaw(pitch(v)).
  EXPECT_TRUE(VecNear(b.Forward(), {0, -1, 0}, kEps));
  EXPECT_TRUE(VecNear(b.Up(), {1, 0, 0}, kEps));
  EXPECT_TRUE(VecNear(b.Right(), {0, 0, -1}, kEps));
  EXPECT_TRUE(SameRotation(c.Rotation(), AngleAxis(90, kUp) * AngleAxis(90, kRight), kEps));

  // Points and the matrix agree: (1,0,0) in C is scaled, turned (0,0,-2) and moved.
  EXPECT_TRUE(VecNear(c.TransformPoint({1, 0, 0}), {12, -2, -2}, kEps));
  const Vec4 viaMatrix = c.LocalToWorld() * Vec4(1, 0, 0, 1);
  EXPECT_TRUE(VecNear(Vec3(viaMatrix), {12, -2, -2}, kEps));
  // Directions turn but do not scale.
  EXPECT_TRUE(VecNear(c.TransformDirection({1, 0, 0}), {0, 0, -1}, kEps));
}

TEST_F(TransformTest, WorldSettersWriteTheLocalValuesThatGiveThem) {
  c.SetPosition({12, -2, 0});
  EXPECT_TRUE(VecNear(c.LocalPosition(), {0, 0, 1}, kEps));
  // (5,1,-3) - A = (-5,1,-3); unyawed (3,1,-5); unscaled (1.5,0.5,-2.5); minus B's offset
  // (1.5,0.5,-3.5); unpitched (x, z, -y) = (1.5,-3.5,-0.5).
  c.SetPosition({5, 1, -3});
  EXPECT_TRUE(VecNear(c.LocalPosition(), {1.5f, -3.5f, -0.5f}, kEps));
  EXPECT_TRUE(VecNear(c.Position(), {5, 1, -3}, kEps));

  c.SetRotation(IdentityQuat());
  EXPECT_TRUE(SameRotation(c.Rotation(), IdentityQuat(), kEps));
  EXPECT_TRUE(SameRotation(c.LocalRotation(), Inverse(AngleAxis(90, kUp) * AngleAxis(90, kRight)),
                           kEps));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform& d = scene().CreateObject("D").transform();
  const Quat turn = AngleAxis(30, kUp) * AngleAxis(20, kRight);
  d.SetPosition({5, 1, -3});
  d.SetRotation(turn);

  d.SetParent(&a);
  EXPECT_EQ(d.Parent(), &a);
  EXPECT_TRUE(VecNear(d.Position(), {5, 1, -3}, kEps));
  EXPECT_TRUE(SameRotation(d.Rotation(), turn, kEps));
  EXPECT_TRUE(VecNear(d.LossyScale(), {1, 1, 1}, kEps));
  EXPECT_TRUE(VecNear(d.LocalScale(), {0.5f, 0.5f, 0.5f}, kEps));
  EXPECT_TRUE(VecNear(d.LocalPosition(), {1.5f, 0.5f, -2.5f}, kEps));

  // Without keeping the world pose the local values stay and the world ones move with B.
  d.SetParent(&b, false);
  EXPECT_TRUE(VecNear(d.LocalPosition(), {1.5f, 0.5f, -2.5f}, kEps));
  EXPECT_TRUE(VecNear(d.Position(), b.TransformPoint({1.5f, 0.5f, -2.5f}), kEps));

  // Back to a root: the world pose it had under B becomes its local one.
  const Vec3 underB = d.Position();
  const Quat rotUnderB = d.Rotation();
  d.SetParent(nullptr);
  EXPECT_TRUE(VecNear(d.LocalPosition(), underB, kEps));
  EXPECT_TRUE(SameRotation(d.LocalRotation(), rotUnderB, kEps));
  EXPECT_TRUE(VecNear(d.LocalScale(), {1, 1, 1}, kEps));
  EXPECT_EQ(a.ChildCount(), 1);
  EXPECT_EQ(b.ChildCount(), 1);
}

TEST_F(TransformTest, FindWalksNamesBelowTheTransform) {
  struct Case {
    const char* path;
    Transform* expected;
  };
  const Case cases[] = {{"B", &b},        {"B/C", &c},      {"B//C", &c}, {"C", nullptr},
                        {"B/X", nullptr}, {"X/C", nullptr}, {"", &a}};
  for (const Case& k : cases) EXPECT_EQ(a.Find(k.path), k.expected) << '"' << k.path << '"';
  EXPECT_EQ(scene().FindByPath("A/B/C"), &c.gameObject());
  EXPECT_EQ(&c.Root(), &a);
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
}

TEST_F(TransformTest, InverseTransformUndoesTransform) {
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4.5f, 0.25f, 7}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(ToString(p));
    EXPECT_TRUE(VecNear(c.InverseTransformPoint(c.TransformPoint(p)), p, kEps));
    EXPECT_TRUE(VecNear(c.TransformPoint(c.InverseTransformPoint(p)), p, kEps));
    EXPECT_TRUE(VecNear(c.InverseTransformDirection(c.TransformDirection(p)), p, kEps));
  }
  EXPECT_TRUE(VecNear(c.InverseTransformPoint({12, -2, 0}), {0, 0, 0}, kEps));
}

TEST_F(TransformTest, ForwardAndRightOfAYawedObject) {
  struct Case {
    float yaw;
    Vec3 forward;
    Vec3 right;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {{0, {0, 0, 1}, {1, 0, 0}},
                        {90, {1, 0, 0}, {0, 0, -1}},
                        {180, {0, 0, -1}, {-1, 0, 0}},
                        {-90, {-1, 0, 0}, {0, 0, 1}},
                        {45, {h, 0, h}, {h, 0, -h}}};
  Transform& t = scene().CreateObject("Yawed").transform();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.yaw);
    t.SetEulerAngles({0, k.yaw, 0});
    EXPECT_TRUE(VecNear(t.Forward(), k.forward, kEps));
    EXPECT_TRUE(VecNear(t.Right(), k.right, kEps));
    EXPECT_TRUE(VecNear(t.Up(), kUp, kEps));
  }
}

}  // namespace
}  // namespace rb::test
