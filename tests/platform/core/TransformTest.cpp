#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

constexpr float kEps = 1e-5f;

// World values worked out from the local ones up the whole chain on every call, the way a
// transform with nothing kept would: what the kept values must equal, to the bit.
Quat ChainRotation(const Transform& t) {
  return t.Parent() ? glm::normalize(ChainRotation(*t.Parent()) * t.LocalRotation())
                    : t.LocalRotation();
}
Vec3 ChainScale(const Transform& t) {
  return t.Parent() ? ChainScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
Mat4 ChainMatrix(const Transform& t) {
  const Mat4 local = glm::translate(Mat4(1.0f), t.LocalPosition()) *
                     glm::toMat4(t.LocalRotation()) * glm::scale(Mat4(1.0f), t.LocalScale());
  return t.Parent() ? ChainMatrix(*t.Parent()) * local : local;
}
// TransformPoint keeps nothing between calls, so it serves as the reference for positions.
Vec3 ChainPosition(const Transform& t) {
  return t.Parent() ? t.Parent()->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}

void ExpectWorldValuesFresh(const Transform& t) {
  SCOPED_TRACE(t.gameObject().name());
  EXPECT_EQ(t.Position(), ChainPosition(t));
  EXPECT_TRUE(t.Rotation() == ChainRotation(t));
  EXPECT_EQ(t.LossyScale(), ChainScale(t));
  EXPECT_TRUE(t.LocalToWorld() == ChainMatrix(t));
}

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

// A run of edits to the chain with a root D that joins and leaves it. After each edit the
// test reads one value of one transform, so the next edit meets a hierarchy in which some
// kept values are up to date and others are not.
class TransformEditTest : public TransformTest {
 protected:
  enum class Read { Position, Rotation, Scale, Matrix };
  struct Edit {
    const char* what;
    std::function<void()> apply;
    Transform* changed;  // it and its descendants must get new stamps
    bool shape;          // ... new shape stamps too
    Transform* probe;
    Read read;
  };

  TransformEditTest() : d(scene().CreateObject("D").transform()) {
    d.SetPosition({-4, 2, 5});
    d.SetRotation(AngleAxis(40, kForward));
    d.SetLocalScale({1, 0.5f, 2});
  }

  Transform& d;
  Transform* const all[4] = {&a, &b, &c, &d};
  const Edit edits[13] = {
      {"A moves", [&] { a.SetLocalPosition({3, 1, -2}); }, &a, false, &c, Read::Position},
      {"A moves again", [&] { a.SetPosition({4, 0, 0}); }, &a, false, &c, Read::Position},
      {"A turns", [&] { a.SetRotation(AngleAxis(-30, kRight)); }, &a, false, &c, Read::Position},
      {"A turns again", [&] { a.Rotate({10, 20, 30}); }, &a, false, &b, Read::Rotation},
      {"B scales unevenly", [&] { b.SetLocalScale({1, 3, 0.5f}); }, &b, true, &c, Read::Scale},
      {"A scales", [&] { a.SetLocalScale({0.5f, 0.5f, 0.5f}); }, &a, true, &c, Read::Matrix},
      {"B turns", [&] { b.SetLocalEulerAngles({0, 45, 15}); }, &b, false, &c, Read::Rotation},
      {"D goes under C", [&] { d.SetParent(&c); }, &d, true, &d, Read::Matrix},
      {"A moves, three above D", [&] { a.SetLocalPosition({-1, 7, 2}); }, &a, false, &d,
       Read::Position},
      {"C leaves, keeping its locals", [&] { c.SetParent(nullptr, false); }, &c, true, &d,
       Read::Scale},
      {"C goes back under A", [&] { c.SetParent(&a); }, &c, true, &d, Read::Position},
      {"B moves, no longer above C", [&] { b.SetPosition({0, 0, 9}); }, &b, false, &b,
       Read::Position},
      {"C looks away", [&] { c.LookAt({20, 5, -3}); }, &c, false, &d, Read::Rotation},
  };
};

TEST_F(TransformEditTest, KeptWorldValuesEqualTheChainsAfterEveryEdit) {
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    e.apply();
    const Transform& t = *e.probe;
    switch (e.read) {
      case Read::Position: EXPECT_EQ(t.Position(), ChainPosition(t)); break;
      case Read::Rotation: EXPECT_TRUE(t.Rotation() == ChainRotation(t)); break;
      case Read::Scale: EXPECT_EQ(t.LossyScale(), ChainScale(t)); break;
      case Read::Matrix: EXPECT_TRUE(t.LocalToWorld() == ChainMatrix(t)); break;
    }
  }
  for (const Transform* t : all) ExpectWorldValuesFresh(*t);
  EXPECT_EQ(a.ChildCount(), 2);
  EXPECT_EQ(b.ChildCount(), 0);
  EXPECT_EQ(c.GetChild(0), &d);
}

TEST_F(TransformEditTest, StampsRiseForTheEditedTransformAndItsDescendantsOnly) {
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    std::uint64_t change[4], shape[4];
    for (int i = 0; i < 4; ++i) {
      change[i] = all[i]->ChangeStamp();
      shape[i] = all[i]->ShapeStamp();
    }
    e.apply();
    for (int i = 0; i < 4; ++i) {
      const Transform& t = *all[i];
      SCOPED_TRACE(t.gameObject().name());
      const bool below = &t == e.changed || t.IsChildOf(*e.changed);
      EXPECT_EQ(t.ChangeStamp() > change[i], below);
      EXPECT_EQ(t.ShapeStamp() > shape[i], below && e.shape);
      if (!below) {
        EXPECT_EQ(t.ChangeStamp(), change[i]);
        EXPECT_EQ(t.ShapeStamp(), shape[i]);
      }
    }
    e.probe->Position();  // leaves the other kept values stale for the next edit
  }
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
