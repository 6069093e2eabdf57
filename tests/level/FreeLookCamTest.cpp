/*
 * Checks how the camera rig turns and follows. An axis value set on the input reaches the rig's
 * yaw and pitch as frames run, while its position trails the player by a fixed share of the
 * distance each step. Pausing, a missing player or controls that are not ready must each hold it
 * still.
 */
#include <gtest/gtest.h>

#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class FreeLookCamTest : public LevelFixture {};

TEST_F(FreeLookCamTest, VerticalAxisTiltsATenthOfADegreeAFrameUpToTheLimit) {
  LoadLevel();
  ASSERT_TRUE(ScoresControl::controlsReady);
  engine().input().SetAxis("Vertical", 1);
  // At 0.1 degree a frame, 100 frames give -10. The next 400 would reach -50, so the limit of -45
  // has to stop them.
  Frames(100);
  EXPECT_NEAR(Rig().m_Pitch, -10, 1e-3);
  Frames(400);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, -45);
  engine().input().SetAxis("Vertical", -1);
  // The way from -45 to 75 is 120 degrees, or 1200 frames; the rest push against the limit.
  Frames(2000);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, 75);
  // The pivot carries the tilt.
  EXPECT_NEAR(Rig().Pivot()->LocalEulerAngles().x, 75, 1e-3);
}

TEST_F(FreeLookCamTest, YawPerFrameFollowsTheSensitivity) {
  for (float sensitivity : {0.0f, 1.0f, 5.0f}) {
    Reset();
    LoadLevel([&](SettingsStore& s) { s.SetFloat(keys::kSensitivity, sensitivity); });
    engine().input().SetAxis("Horizontal", 1);
    Frames(1);  // published this frame
    float before = Rig().m_Yaw;
    Frames(1);
    // Sensitivity 5 turns the rig 15 degrees in one frame, and 0 does not turn it at all.
    EXPECT_FLOAT_EQ(Rig().m_Yaw - before, 3 * sensitivity) << sensitivity;
  }
}

TEST_F(FreeLookCamTest, AutoReturnFollowsTheAxisDirectly) {
  LoadLevel();
  Rig().m_VerticalAutoReturn = true;
  engine().input().SetAxis("Vertical", 0.5f);
  Frames(2);
  // Half the axis gives half the upward limit, -45 / 2, with no build-up over frames.
  EXPECT_FLOAT_EQ(Rig().m_Pitch, -22.5f);
  engine().input().SetAxis("Vertical", 0);
  Frames(2);
  EXPECT_FLOAT_EQ(Rig().m_Pitch, 0);
}

TEST_F(FreeLookCamTest, PauseFreezesTurningAndFollowing) {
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

TEST_F(FreeLookCamTest, FollowsTwoPercentOfTheDistanceAStep) {
  LoadLevel();
  Rig().transform().SetPosition({10, 0, 0});
  Vec3 target = PlayerObject().transform().Position();
  engine().Step(0.02);
  Vec3 p = Rig().transform().Position();
  // One step closes 2 percent of the gap, so 98 percent of it remains.
  EXPECT_NEAR(p.x, target.x + (10 - target.x) * 0.98f, 1e-3);
}

TEST_F(FreeLookCamTest, NoPlayerMeansTheRigStaysPut) {
  LoadLevel();
  PlayerObject().SetTag("Untagged");
  PlayerObject().SetActive(false);
  Rig().transform().SetPosition({3, 0, 3});
  Frames(20);
  EXPECT_EQ(Rig().transform().Position(), Vec3(3, 0, 3));
}

TEST_F(FreeLookCamTest, TurnsOnlyOnceControlsAreReady) {
  LoadLevel();
  // Cleared after the load, since a loaded level has it set.
  ScoresControl::controlsReady = false;
  engine().input().SetAxis("Horizontal", 1);
  Frames(10);
  EXPECT_FLOAT_EQ(Rig().m_Yaw, 0);
}

}  // namespace
}  // namespace rb::test
