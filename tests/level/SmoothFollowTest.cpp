/*
 * Checks how a follower object tracks its target, with and without smoothing, and how a key press
 * switches another object on and off. The tests build bare objects in an empty scene, set the
 * public fields and step frames. The engine clock matters: during its first second even an
 * unsmoothed follower is blended toward the target, so a test for exact placement must first let
 * that second pass.
 */
#include "level/SmoothFollow.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

class SmoothFollowTest : public EngineTest {};

TEST_F(SmoothFollowTest, FollowsWithLocksAndIgnoresTheOffsetUnsmoothed) {
  Seconds(1.1);  // past the first second of the program's life: no blend any more
  GameObject& target = scene().CreateObject("Target");
  target.transform().SetPosition({4, 2, 6});
  GameObject& toggled = scene().CreateObject("Toggled");
  GameObject& f = scene().CreateObject("Follower");
  f.transform().SetPosition({1, 1, 1});
  auto& follow = f.AddComponent<SmoothFollow>();
  follow.m_FollowTarget = &target.transform();
  follow.m_ToggledObject = &toggled;
  follow.m_OffsetX = 2;
  follow.m_KeepY = true;
  Frames(1);
  // X and Z come straight from the target. The offset of 2 is not applied, or x would be 6, and
  // m_KeepY holds the follower's own height of 1.
  EXPECT_TRUE(VecNear(f.transform().Position(), {4, 1, 6}, 1e-4f));

  engine().input().Press(SmoothFollow::kDefaultToggleKey);
  Frames(1);
  EXPECT_FALSE(toggled.activeSelf());
  engine().input().Press(SmoothFollow::kDefaultToggleKey);
  Frames(1);
  EXPECT_TRUE(toggled.activeSelf());
}

TEST_F(SmoothFollowTest, ASceneCanPickAnotherToggleKey) {
  GameObject& toggled = scene().CreateObject("Toggled");
  auto& follow = scene().CreateObject("Follower").AddComponent<SmoothFollow>();
  follow.m_ToggledObject = &toggled;
  follow.m_ToggleKey = "Key.T";
  // Setting another key replaces the default, which must then do nothing.
  engine().input().Press(SmoothFollow::kDefaultToggleKey);
  Frames(1);
  EXPECT_TRUE(toggled.activeSelf());
  engine().input().Press("Key.T");
  Frames(1);
  EXPECT_FALSE(toggled.activeSelf());
}

TEST_F(SmoothFollowTest, MovesOnlyPartWayDuringTheFirstSecond) {
  GameObject& target = scene().CreateObject("Target");
  target.transform().SetPosition({10, 0, 0});
  GameObject& f = scene().CreateObject("Follower");
  f.transform().SetPosition({1, 0, 0});
  f.AddComponent<SmoothFollow>().m_FollowTarget = &target.transform();
  Frames(1);
  float x = f.transform().Position().x;
  // Strict bounds on both sides: the follower has to move in this frame, yet not arrive.
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 10);
}

TEST_F(SmoothFollowTest, SmoothedFollowApproachesTheOffsetGoal) {
  GameObject& target = scene().CreateObject("Target");
  target.transform().SetPosition({0, 0, 0});
  GameObject& f = scene().CreateObject("Follower");
  auto& follow = f.AddComponent<SmoothFollow>();
  follow.m_FollowTarget = &target.transform();
  follow.m_SmoothPosition = true;
  follow.m_OffsetX = 2;
  Seconds(5);
  // With smoothing on, the offset does count: the goal is 0 + 2.
  EXPECT_NEAR(f.transform().Position().x, 2, 0.01);
}

}  // namespace
}  // namespace rb::test
