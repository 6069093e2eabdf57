/*
 * Pins down the rotation, vector and angle helpers by comparing them with values worked out by
 * hand and with properties that must hold for many inputs. The first cases fix the axis convention
 * and the order of the Euler angles, and later ones build their expected rotations with Euler, so
 * a failure there can make the rest fail too. Angles are in degrees throughout. Exact comparisons
 * mark results that must hit a target or a limit precisely, and the others allow for float
 * rounding.
 */
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/MathMatchers.h"

namespace rb {
namespace {

constexpr float kEps = 1e-4f;
const Vec3 kLeft{-1, 0, 0};
const Vec3 kDown{0, -1, 0};
const Vec3 kBack{0, 0, -1};

using test::SameRotation;
using test::ToString;
using test::VecNear;

// Same rotation regardless of quaternion sign, and at most `degrees` apart by Angle.
void ExpectSameRotation(Quat actual, Quat expected, float degrees = 1e-3f) {
  // The two checks have separate tolerances: passing a larger degrees value loosens only this one,
  // and the comparison below stays at kEps.
  EXPECT_LE(Angle(actual, expected), degrees);
  EXPECT_TRUE(SameRotation(actual, expected, kEps));
}

// ---- Convention and Euler order ----

struct RotateCase {
  const char* name;
  Quat rotation;
  Vec3 input;
  Vec3 expected;
};

TEST(RotationTest, RotatesBasisVectorsAsTheWorldConventionSays) {
  // Euler takes pitch, yaw and roll in that order but applies roll first, then pitch, then yaw.
  // The combined cases each use two quarter turns, because swapping their order then gives a
  // clearly different axis.
  const std::vector<RotateCase> cases = {
      {"yaw +90 turns forward to right", Euler(0, 90, 0), kForward, kRight},
      {"yaw -90 turns forward to left", Euler(0, -90, 0), kForward, kLeft},
      {"pitch +90 turns forward down", Euler(90, 0, 0), kForward, kDown},
      {"pitch 30", Euler(30, 0, 0), kForward, {0, -0.5f, std::sqrt(3.0f) / 2}},
      {"roll +90 turns right up", Euler(0, 0, 90), kRight, kUp},
      // Pitch before yaw: forward -> down -> down. Yaw first would give right.
      {"pitch applied before yaw", Euler(90, 90, 0), kForward, kDown},
      // Roll before yaw: right -> up -> up. Yaw first would give back.
      {"roll applied before yaw", Euler(0, 90, 90), kRight, kUp},
      // Roll before pitch: right -> up -> forward. Pitch first would leave right alone.
      {"roll applied before pitch", Euler(90, 0, 90), kRight, kForward},
      {"vector overload", Euler(Vec3(0, 90, 0)), kForward, kRight},
      {"axis of any length", AngleAxis(90, Vec3(0, 5, 0)), kForward, kRight},
      {"zero axis is identity", AngleAxis(90, Vec3(0)), kForward, kForward},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(VecNear(Rotate(c.rotation, c.input), c.expected, kEps));
  }
}

// ---- EulerAngles ----

TEST(RotationTest, ReturnsAnglesInZeroTo360ThatRoundTrip) {
  struct Case {
    Vec3 input;
    Vec3 expected;
  };
  // Pitches here are all within 90 degrees of level once wrapped, which is what lets each angle
  // come back on its own. A pitch of 100 is the same rotation as a pitch of 80 with yaw and roll
  // both turned by 180, so it could not round-trip this way.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, 0}, {350, 340, 0}},
      {{-80, 100, -100}, {280, 100, 260}},
      {{45, 180, 270}, {45, 180, 270}},
      {{89, 359, 1}, {89, 359, 1}},
      {{370, -720, 725}, {10, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.input));
    // Wrapping is per axis: -80 returns as 280, and 725 returns as 725 - 720 = 5.
    const Vec3 e = EulerAngles(Euler(c.input));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(e[axis], 0.0f);
      EXPECT_LT(e[axis], 360.0f);
      // Compared modulo 360: float rounding may land an exact 0 just below 360.
      EXPECT_NEAR(DeltaAngle(e[axis], c.expected[axis]), 0.0f, 2e-3f) << ToString(e);
    }
  }
}

TEST(RotationTest, AtThePolesPutsAllHeadingIntoYaw) {
  // Looking straight down, roll z equals yaw -z; looking straight up, it equals yaw +z.
  const Vec3 down = EulerAngles(Euler(90, 30, 20));
  EXPECT_TRUE(VecNear(down, {90, 10, 0}, 2e-2f));
  // Roll must be exactly zero at a pole, where yaw and roll turn about the same line. Here yaw 30
  // and roll 20 merge into a yaw of 30 - 20 = 10.
  EXPECT_EQ(down.z, 0.0f);
  ExpectSameRotation(Euler(down), Euler(90, 30, 20));

  const Vec3 up = EulerAngles(Euler(-90, 30, 20));
  // A pitch of -90 is reported as 270, and the merged yaw is 30 + 20 = 50.
  EXPECT_TRUE(VecNear(up, {270, 50, 0}, 2e-2f));
  EXPECT_EQ(up.z, 0.0f);
  ExpectSameRotation(Euler(up), Euler(-90, 30, 20));
}

TEST(RotationTest, RebuildsAnyRotationIncludingNearThePoles) {
  // The fixed seed repeats the same rotations on every run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
  std::uniform_real_distribution<float> nearPole(-0.01f, 0.01f);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  std::vector<Quat> rotations;
  // Each pass adds four rotations: a free one, one within 0.01 degrees of each pole, and one from
  // raw components. The poles get their own share because random angles would rarely land that
  // close.
  for (int i = 0; i < 300; ++i) {
    rotations.push_back(Euler(anyAngle(rng), anyAngle(rng), anyAngle(rng)));
    rotations.push_back(Euler(90 + nearPole(rng), anyAngle(rng), anyAngle(rng)));
    rotations.push_back(Euler(-90 + nearPole(rng), anyAngle(rng), anyAngle(rng)));
    // Not normalized on purpose.
    rotations.push_back(Quat(component(rng), component(rng), component(rng), component(rng)));
  }
  float worst = 0;
  for (const Quat& q : rotations) {
    const Vec3 e = EulerAngles(q);
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_GE(e[axis], 0.0f);
      ASSERT_LT(e[axis], 360.0f);
    }
    // Angles are not compared one by one, since different triples can describe the same rotation.
    // What counts is how far the rebuilt rotation is from the original.
    worst = std::max(worst, Angle(Euler(e), q));
  }
  EXPECT_LT(worst, 2e-3f);
}

// ---- LookRotation ----

TEST(RotationTest, MatchesHandComputedRotations) {
  struct Case {
    const char* name;
    Vec3 forward;
    Vec3 up;
    Quat expected;
  };
  // In the up and right case the horizontal part of forward has length sqrt(1 + 1), equal to its
  // rise, so the pitch is 45 degrees upward, written -45. A roll of -90 carries up onto right, and
  // a zero forward falls back to the identity.
  const std::vector<Case> cases = {
      {"forward", kForward, kUp, IdentityQuat()},
      {"any length", {0, 0, 5}, kUp, IdentityQuat()},
      {"right", kRight, kUp, Euler(0, 90, 0)},
      {"back", kBack, kUp, Euler(0, 180, 0)},
      {"down and forward", {0, -1, 1}, kUp, Euler(45, 0, 0)},
      {"up and right", {1, std::sqrt(2.0f), 1}, kUp, Euler(-45, 45, 0)},
      {"rolled so up is right", kForward, kRight, Euler(0, 0, -90)},
      {"zero forward", {0, 0, 0}, kUp, IdentityQuat()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameRotation(LookRotation(c.forward, c.up), c.expected);
  }
}

TEST(RotationTest, KeepsForwardAndTheClosestUpForAnyInput) {
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  // In all but the first case up is zero or parallel to forward, so it cannot settle the roll. The
  // result must still be a unit rotation that faces forward.
  const std::vector<Case> cases = {
      {{1, 0, 1}, {0, 1, 1}},   // up not perpendicular
      {{0, 3, 0}, kUp},         // straight up
      {kDown, kUp},             // straight down
      {{2, 0, 0}, {-4, 0, 0}},  // antiparallel custom up
      {{1, 2, 3}, {0, 0, 0}},   // zero up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.forward) + " up " + ToString(c.up));
    const Quat q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, kEps);
    EXPECT_TRUE(VecNear(q * kForward, Normalized(c.forward), kEps));
    // The cross product vanishes when up gives no sideways direction, and then no particular up
    // can be demanded. For the first case it is (1, 1, -1), so the checks below run.
    const Vec3 side = glm::cross(c.up, c.forward);
    if (glm::length(side) > 1e-3f) {
      // Resulting up lies in the plane of forward and up, on the side of up.
      EXPECT_NEAR(glm::dot(q * kUp, Normalized(side)), 0.0f, kEps);
      EXPECT_GT(glm::dot(q * kUp, c.up), 0.0f);
    }
  }
}

// ---- Angle, RotateTowards, Slerp ----

TEST(RotationTest, MeasuresTheShortestAngleBetweenRotations) {
  EXPECT_NEAR(Angle(Euler(0, 30, 0), IdentityQuat()), 30.0f, kEps);
  // Turning 200 degrees one way is the same as 160 the other way, and the shorter one is reported.
  EXPECT_NEAR(Angle(Euler(0, 200, 0), IdentityQuat()), 160.0f, kEps);
  EXPECT_NEAR(Angle(Euler(0, 180, 0), IdentityQuat()), 180.0f, kEps);
  // The cosine of half this angle rounds to 1 in float, so an arc cosine would report 0 here
  // instead of 0.01.
  EXPECT_NEAR(Angle(Euler(10, 0, 0), Euler(10, 0.01f, 0)), 0.01f, 1e-5f);
  const Quat q = Euler(10, 20, 30);
  // A quaternion and its negative are the same rotation, and scaling one does not change the
  // rotation it stands for.
  EXPECT_NEAR(Angle(q, -q), 0.0f, kEps);
  EXPECT_NEAR(Angle(q * 3.0f, q), 0.0f, kEps);
}

TEST(RotationTest, StepsWithoutOvershootAndReachesExactly) {
  const Quat from = IdentityQuat();
  const Quat to = Euler(0, 90, 0);
  ExpectSameRotation(RotateTowards(from, to, 30), Euler(0, 30, 0));
  EXPECT_NEAR(Angle(RotateTowards(from, to, 30), to), 60.0f, 1e-3f);
  // When the step covers the remaining angle, even exactly as with 90, the target itself comes
  // back. Callers can then test for arrival with a plain equality.
  EXPECT_EQ(RotateTowards(from, to, 100), to);
  EXPECT_EQ(RotateTowards(from, to, 90), to);
  EXPECT_EQ(RotateTowards(to, to, 5), to);
  // The other sign of the same target still takes the short way.
  ExpectSameRotation(RotateTowards(from, -to, 30), Euler(0, 30, 0));
  // Negative steps turn away, never beyond the opposite rotation.
  ExpectSameRotation(RotateTowards(from, to, -30), Euler(0, -30, 0));
  // Turning away ends at the half turn, however large the negative step is.
  EXPECT_NEAR(Angle(RotateTowards(from, to, -1000), to), 180.0f, 1e-3f);
}

TEST(RotationTest, RepeatedStepsArriveInTheExpectedNumberOfFrames) {
  Quat current = Euler(10, 20, 30);
  const Quat target = Euler(-40, 170, 5);
  const float total = Angle(current, target);
  int frames = 0;
  // The loop can end on an exact comparison because the last step returns the target unchanged.
  // The cap of 1000 frames keeps a rotation that never arrives from hanging the run.
  while (current != target && frames < 1000) {
    const float before = Angle(current, target);
    current = RotateTowards(current, target, 7.0f);
    // Each step closes 7 degrees, except the last, which closes only what is left.
    EXPECT_NEAR(before - Angle(current, target), std::min(7.0f, before), 1e-2f);
    ++frames;
  }
  EXPECT_EQ(frames, static_cast<int>(std::ceil(total / 7.0f)));
}

TEST(RotationTest, InterpolatesAlongTheShortestArc) {
  const Quat a = IdentityQuat();
  const Quat b = Euler(0, 90, 0);
  ExpectSameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0));
  ExpectSameRotation(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0));
  ExpectSameRotation(Slerp(a, -b, 0.5f), Euler(0, 45, 0));
  // A yaw of 270 is reached faster by going 90 degrees backwards, so halfway is -45.
  ExpectSameRotation(Slerp(a, Euler(0, 270, 0), 0.5f), Euler(0, -45, 0));
  // Slerp holds its fraction between 0 and 1, while SlerpUnclamped carries on past both ends: 2.0
  // along a 90 degree arc gives 180.
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Slerp(a, b, -1.0f), a);
  ExpectSameRotation(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0));
  ExpectSameRotation(SlerpUnclamped(a, b, -0.5f), Euler(0, -45, 0));
  // Tiny arcs keep their proportion instead of collapsing.
  ExpectSameRotation(SlerpUnclamped(a, Euler(0, 0.001f, 0), 1000.0f), Euler(0, 1, 0), 1e-2f);
}

// ---- Inverse, FromToRotation ----

TEST(RotationTest, UndoesTheRotation) {
  const Quat q = Euler(10, 20, 30);
  ExpectSameRotation(q * Inverse(q), IdentityQuat());
  ExpectSameRotation(Inverse(Euler(0, 30, 0)), Euler(0, -30, 0));
  // An input that is not of unit length must still invert to the same rotation.
  ExpectSameRotation(Inverse(q * 2.0f), Inverse(q));
}

TEST(RotationTest, TurnsOneDirectionOntoAnother) {
  struct Case {
    const char* name;
    Vec3 from;
    Vec3 to;
  };
  // Opposite directions are the hard cases, because their cross product is zero and gives no axis
  // to turn about. Lengths differ on purpose, as with (0, 0, 3), since only direction should
  // matter.
  const std::vector<Case> cases = {
      {"quarter", kForward, kRight},  {"same", kForward, {0, 0, 3}},
      {"opposite horizontal", kForward, kBack}, {"opposite vertical", kUp, kDown},
      {"nearly opposite", kRight, {-1, 1e-4f, 0}}, {"arbitrary", {1, 2, 3}, {-3, 0.5f, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_NEAR(glm::length(q), 1.0f, kEps);
    EXPECT_TRUE(VecNear(q * Normalized(c.from), Normalized(c.to), kEps));
  }
  ExpectSameRotation(FromToRotation(kForward, kRight), Euler(0, 90, 0));
  // A half turn of a horizontal direction is a pure yaw.
  EXPECT_TRUE(VecNear(FromToRotation(kForward, kBack) * kUp, kUp, kEps));
  // A zero vector has no direction, so nothing is turned.
  EXPECT_EQ(FromToRotation(Vec3(0), kRight), IdentityQuat());
}

// ---- Vectors ----

TEST(RotationTest, UnsignedAndSigned) {
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, kEps);
  EXPECT_NEAR(Angle(kForward, Vec3(0, 0, -7)), 180.0f, kEps);
  EXPECT_NEAR(Angle(kForward, Vec3(1, 0, 1)), 45.0f, kEps);
  // For so small an angle the sideways offset is the angle in radians: 1e-5 times 180 / pi is
  // 5.7295779e-4 degrees. The cosine rounds to 1 in float and would lose it.
  EXPECT_NEAR(Angle(kRight, Vec3(1, 1e-5f, 0)), 5.7295779e-4f, 1e-7f);
  // With a zero vector on either side the angle is defined as 0 rather than NaN.
  EXPECT_EQ(Angle(Vec3(0), kRight), 0.0f);
  EXPECT_EQ(Angle(kRight, Vec3(0)), 0.0f);

  struct Case {
    Vec3 from, to, axis;
    float expected;
  };
  // Positive exactly when the rotation about the axis is positive in the world convention.
  const std::vector<Case> cases = {
      {kForward, kRight, kUp, 90},    {kRight, kForward, kUp, -90},
      {kForward, kDown, kRight, 90},  {kRight, kUp, kForward, 90},
      {kForward, kLeft, kUp, -90},    {kForward, {1, 0, 1}, {0, 3, 0}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.from) + " -> " + ToString(c.to));
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, kEps);
    // A positive signed angle is the rotation that carries `from` onto `to`.
    EXPECT_TRUE(
        VecNear(AngleAxis(c.expected, c.axis) * Normalized(c.from), Normalized(c.to), kEps));
  }
}

TEST(RotationTest, ProjectMoveNormalizeLerp) {
  // The normal has length 2, so the projection has to divide by its squared length: 1, 2, 3 loses
  // just its y and becomes 1, 0, 3. A zero normal removes nothing.
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}, kEps));
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, Vec3(0)), {1, 2, 3}, kEps));

  // The distance is 5, so a step of 5 or 6 must land exactly on the target. A step of 1 goes a
  // fifth of the way, and a negative step moves away.
  EXPECT_EQ(MoveTowards({0, 0, 0}, {3, 4, 0}, 5), Vec3(3, 4, 0));
  EXPECT_EQ(MoveTowards({0, 0, 0}, {3, 4, 0}, 6), Vec3(3, 4, 0));
  EXPECT_TRUE(VecNear(MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}, kEps));
  EXPECT_TRUE(VecNear(MoveTowards({0, 0, 0}, {3, 4, 0}, -1), {-0.6f, -0.8f, 0}, kEps));
  // With no distance between the points there is no direction to back away in, so the point stays.
  EXPECT_EQ(MoveTowards({1, 1, 1}, {1, 1, 1}, -1), Vec3(1, 1, 1));

  EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  EXPECT_FLOAT_EQ(Magnitude({3, 4, 0}), 5.0f);
  EXPECT_EQ(Normalized(Vec3(0)), Vec3(0));
  EXPECT_TRUE(VecNear(Normalized({3, 4, 0}), {0.6f, 0.8f, 0}, 1e-6f));
  // Squaring 1e-30 underflows to zero in float, so a plain length would make this look like a zero
  // vector.
  EXPECT_TRUE(VecNear(Normalized({1e-30f, 0, 1e-30f}), {0.70710678f, 0, 0.70710678f}, 1e-6f));

  EXPECT_TRUE(VecNear(Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15}, kEps));
  EXPECT_EQ(Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), Vec3(10, 20, 30));
  EXPECT_EQ(Lerp({1, 2, 3}, {10, 20, 30}, -1.0f), Vec3(1, 2, 3));
}

// ---- Scalars ----

TEST(RotationTest, ClampInverseLerpRepeat) {
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Clamp01(3.0f), 1.0f);

  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  // The range may run downwards: (15 - 20) / (10 - 20) is also 0.5.
  EXPECT_FLOAT_EQ(InverseLerp(20, 10, 15), 0.5f);
  EXPECT_EQ(InverseLerp(10, 20, 30), 1.0f);
  // An empty range gives 0 instead of a division by zero.
  EXPECT_EQ(InverseLerp(10, 10, 30), 0.0f);

  EXPECT_FLOAT_EQ(Repeat(370, 360), 10.0f);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350.0f);
  EXPECT_FLOAT_EQ(Repeat(720, 360), 0.0f);
  // 360 - 1e-8 rounds to 360 in float; the result must still stay below the length.
  EXPECT_EQ(Repeat(-1e-8f, 360), 0.0f);
  // A length of zero leaves no range to wrap into, and the result is 0.
  EXPECT_EQ(Repeat(5, 0), 0.0f);
}

TEST(RotationTest, AnglesGoTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // The result lies above -180 and goes up to 180 inclusive, so an exact half turn is positive in
  // either direction. From -725 to 5 is 730 degrees, which is two full turns and 10.
  const std::vector<Case> cases = {
      {0, 90, 90},   {0, 270, -90},  {350, 10, 20},   {10, 350, -20},
      {0, 180, 180}, {180, 0, 180},  {0, -180, 180},  {0, 720, 0},
      {-725, 5, 10}, {0, 180.5f, -179.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, kEps);
  }

  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355.0f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5.0f);
  // Only 20 degrees remain, so the result is the target as given, 10, and not 370.
  EXPECT_EQ(MoveTowardsAngle(350, 10, 30), 10.0f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(0, 90, -10), -10.0f);

  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2.0f), 90.0f);
}

TEST(RotationTest, FollowsACriticallyDampedCurveWithoutOvershoot) {
  const float smoothTime = 0.3f;
  const float dt = 1.0f / 60.0f;
  float value = 0;
  float velocity = 0;
  float previous = value;
  for (int frame = 1; frame <= 120; ++frame) {
    // The velocity is passed by reference and carries the motion from one call to the next, so it
    // must be kept alongside the value.
    value = SmoothDamp(value, 10, velocity, smoothTime, dt);
    ASSERT_GE(value, previous);
    ASSERT_LE(value, 10.0f);
    previous = value;
    // Eighteen frames of 1/60 s make 0.3 s, which is smoothTime, so wt is 2 and the expected value
    // is about 5.94.
    if (frame == 18) {
      // x(t) = 1 - (1 + wt) e^(-wt), w = 2 / smoothTime, at t = smoothTime.
      EXPECT_NEAR(value, 10.0f * (1.0f - 3.0f * std::exp(-2.0f)), 0.05f);
    }
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(RotationTest, CapsSpeedSnapsInsteadOfOvershootingAndIgnoresZeroTime) {
  float value = 0;
  float velocity = 0;
  for (int frame = 0; frame < 60; ++frame) {
    value = SmoothDamp(value, 100, velocity, 0.3f, 1.0f / 60.0f, 2.0f);
    ASSERT_LE(velocity, 2.0f + 1e-3f);
  }
  // Sixty frames make one second, and at most 2 units per second allows at most 2 units of travel.
  EXPECT_LE(value, 2.0f + 1e-3f);

  float fast = 1000.0f;
  // A velocity of 1000 would carry the value far past 10 in one step. It stops on the target
  // instead, and the velocity is cleared so that it does not shoot on in the next call.
  EXPECT_EQ(SmoothDamp(9.9f, 10, fast, 0.3f, 0.1f), 10.0f);
  EXPECT_EQ(fast, 0.0f);

  float kept = 3.0f;
  // With no time elapsed the value and velocity are both left as they were.
  EXPECT_EQ(SmoothDamp(1.0f, 10, kept, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(kept, 3.0f);
}

}  // namespace
}  // namespace rb
