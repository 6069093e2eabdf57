#include <gtest/gtest.h>

#include "level/SmoothFollow.h"
#include "platform/input/TouchControls.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class CameraTest : public LevelTest {};

TEST_F(CameraTest, VerticalAxisTiltsATenthOfADegreeAFrameUpToTheLimit) {
  LoadLevel();
  ASSERT_TRUE(ScoresControl::controlsReady);
  engine().input().SetAxis("Vertical", 1);
  Frames(100);
  EXPECT_NEAR(Rig().m_Pitch, -10, 1e-3);
  Frames(400);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, -45);
  engine().input().SetAxis("Vertical", -1);
  Frames(2000);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, 75);
  // The pivot carries the tilt.
  EXPECT_NEAR(Rig().Pivot()->LocalEulerAngles().x, 75, 1e-3);
}

TEST_F(CameraTest, YawPerFrameFollowsTheSensitivity) {
  for (float sensitivity : {0.0f, 1.0f, 5.0f}) {
    Reset();
    LoadLevel([&](SettingsStore& s) { s.SetFloat(keys::kSensitivity, sensitivity); });
    engine().input().SetAxis("Horizontal", 1);
    Frames(1);  // published this frame
    float before = Rig().m_Yaw;
    Frames(1);
    EXPECT_FLOAT_EQ(Rig().m_Yaw - before, 3 * sensitivity) << sensitivity;
  }
}

TEST_F(CameraTest, AutoReturnFollowsTheAxisDirectly) {
  LoadLevel();
  Rig().m_VerticalAutoReturn = true;
  engine().input().SetAxis("Vertical", 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, -22.5f);
  engine().input().SetAxis("Vertical", 0);
  Frames(2);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, 0);
}

TEST_F(CameraTest, PauseFreezesTurningAndFollowing) {
  LoadLevel();
  Hub().Pause();
  engine().input().SetAxis("Horizontal", 1);
  Vec3 rigAt = Rig().transform().Position();
  PlayerObject().transform().SetPosition({5, 0, 5});
  Frames(30);
  EXPECT_FLOAT_EQ(Rig().m_Yaw, 0);
  EXPECT_EQ(Rig().transform().Position(), rigAt);
  Hub().ContinueGame();
  Frames(30);
  EXPECT_GT(Rig().m_Yaw, 0);
  EXPECT_GT(Rig().transform().Position().x, rigAt.x);
}

TEST_F(CameraTest, FollowsTwoPercentOfTheDistanceAStep) {
  LoadLevel();
  Rig().transform().SetPosition({10, 0, 0});
  Vec3 target = PlayerObject().transform().Position();
  engine().Step(0.02);
  Vec3 p = Rig().transform().Position();
  EXPECT_NEAR(p.x, target.x + (10 - target.x) * 0.98f, 1e-3);
}

TEST_F(CameraTest, NoPlayerMeansTheRigStaysPut) {
  LoadLevel();
  PlayerObject().SetTag("Untagged");
  PlayerObject().SetActive(false);
  Rig().transform().SetPosition({3, 0, 3});
  Frames(20);
  EXPECT_EQ(Rig().transform().Position(), Vec3(3, 0, 3));
}

TEST_F(CameraTest, TurnsOnlyOnceControlsAreReady) {
  LoadLevel();
  ScoresControl::controlsReady = false;
  engine().input().SetAxis("Horizontal", 1);
  Frames(10);
  EXPECT_FLOAT_EQ(Rig().m_Yaw, 0);
}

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
  EXPECT_NEAR(f.transform().Position().x, 4, 1e-4);
  EXPECT_NEAR(f.transform().Position().y, 1, 1e-4);
  EXPECT_NEAR(f.transform().Position().z, 6, 1e-4);

  engine().input().Press(TouchControls::kKeyH);
  Frames(1);
  EXPECT_FALSE(toggled.activeSelf());
  engine().input().Press(TouchControls::kKeyH);
  Frames(1);
  EXPECT_TRUE(toggled.activeSelf());
}

TEST_F(SmoothFollowTest, MovesOnlyPartWayDuringTheFirstSecond) {
  GameObject& target = scene().CreateObject("Target");
  target.transform().SetPosition({10, 0, 0});
  GameObject& f = scene().CreateObject("Follower");
  f.transform().SetPosition({1, 0, 0});
  f.AddComponent<SmoothFollow>().m_FollowTarget = &target.transform();
  Frames(1);
  float x = f.transform().Position().x;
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
  EXPECT_NEAR(f.transform().Position().x, 2, 0.01);
}

}  // namespace
}  // namespace rb::test
