#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/TouchControls.h"
#include "support/LevelFixture.h"
#include "support/StoreSeeding.h"

namespace rb::test {
namespace {

class ThirdPersonUserControlTest : public LevelFixture {};

struct LatchCase {
  const char* what;
  float stamina;
  bool heavyStarts;
  bool lightStarts;
};

TEST_F(ThirdPersonUserControlTest, BothAttacksBeforeOneStepSkipMoveAndPreferTheHeavySwing) {
  const LatchCase cases[] = {
      {"enough for the heavy swing", 150, true, false},
      {"only enough for the light swing", 30, false, true},
  };
  for (const LatchCase& c : cases) {
    Reset();
    LoadLevel();
    Player().m_Stamina = c.stamina;
    engine().input().SetAxis("Horizontal1", 1);  // a Move would turn the character
    engine().input().Press("Attack");
    engine().input().Press("Attack2");
    engine().Step(0.005);  // publishes and latches; no physics step is due in this frame
    float turnBefore = Player().TurnValue();
    engine().Step(0.02);  // the step that consumes both latches
    EXPECT_FLOAT_EQ(Player().TurnValue(), turnBefore) << c.what << ": no Move in that step";
    EXPECT_EQ(PlayerAnimator().GetBool("InAttack2"), c.heavyStarts) << c.what;
    EXPECT_EQ(PlayerAnimator().GetBool("InAttack"), c.lightStarts) << c.what;
    engine().Step(0.02);  // latches were cleared: the next step moves again
    EXPECT_NEAR(Player().TurnValue(), 1.5708f, 0.2f) << c.what;
  }
}

TEST_F(ThirdPersonUserControlTest, APressBetweenStepsIsKeptUntilTheNextStep) {
  LoadLevel();
  engine().time().SetTimeScale(0);
  engine().input().Press("Attack");
  Frames(3);  // no physics step while paused
  EXPECT_TRUE(Input().m_AttackLatch);
  EXPECT_FALSE(Player().m_Attacking);
  engine().time().SetTimeScale(1);
  Frames(3);
  EXPECT_TRUE(Player().m_Attacking);
  EXPECT_FALSE(Input().m_AttackLatch);
}

TEST_F(ThirdPersonUserControlTest, MovesRelativeToTheCameraAndRunForcesForward) {
  LoadLevel();
  // Yaw the rig a quarter turn: camera forward is then world +X.
  Rig().transform().SetRotation(AngleAxis(90, kUp));
  Rig().m_Yaw = 90;
  engine().input().SetAxis("Vertical1", 1);
  Frames(3);  // published, then consumed by a physics step
  EXPECT_NEAR(Input().m_MoveVector.x, 1, 1e-4);
  EXPECT_NEAR(Input().m_MoveVector.z, 0, 1e-4);
  engine().input().SetAxis("Vertical1", -1);
  Player().m_Running = true;
  Frames(3);
  EXPECT_NEAR(Input().m_MoveVector.x, 1, 1e-4);  // still forward, whatever the stick says
}

TEST_F(ThirdPersonUserControlTest, CameraLookingStraightDownLeavesOnlySideways) {
  LoadLevel();
  ScoresControl::controlsReady = false;  // keeps the rig from setting its own tilt
  Transform& pivot = *scene().FindWithTag("MainCamera")->transform().Parent();
  pivot.SetRotation(Euler(90, 0, 0));
  engine().input().SetAxis("Vertical1", 1);
  engine().input().SetAxis("Horizontal1", 0.5f);
  Frames(3);
  EXPECT_EQ(Input().m_CameraForward, Vec3(0));
  EXPECT_NEAR(glm::length(Input().m_MoveVector), 0.5f, 1e-4);
}

TEST_F(ThirdPersonUserControlTest, WithoutAMainCameraItWarnsOnceAndMovesInWorldAxes) {
  RegisterGameComponents(engine().components());
  SeedFirstRun(engine().settings());
  engine().assets().RegisterScene("NoCamera", [&](Scene& s) {
    std::string error;
    s.Instantiate(*engine().assets().GetPrefab("LevelCanvas", error), Vec3(0), IdentityQuat());
    s.Instantiate(*engine().assets().GetPrefab("Player", error), Vec3(0), IdentityQuat());
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
  });
  ASSERT_TRUE(engine().LoadSceneNow("NoCamera"));
  EXPECT_EQ(logLines().Count(ThirdPersonUserControl::kNoCameraWarning), 1);
  EXPECT_EQ(logLines().Lines().back().level, LogLevel::Warning);
  auto& input = *scene().FindWithTag("Player")->GetComponent<ThirdPersonUserControl>();
  engine().input().SetAxis("Vertical1", 0.5f);
  engine().input().SetAxis("Horizontal1", -1);
  Frames(3);
  EXPECT_EQ(input.m_MoveVector, Vec3(-1, 0, 0.5f));
  engine().settings().SetFloat(keys::kSensitivity, 3);
  input.UpdateSensitivity();  // no rig: nothing to do, nothing breaks
}

TEST_F(ThirdPersonUserControlTest, SensitivityReachesTheCameraRig) {
  LoadLevel([](SettingsStore& s) { s.SetFloat(keys::kSensitivity, 2.5f); });
  EXPECT_FLOAT_EQ(Rig().m_TurnSpeed, 2.5f);
}

}  // namespace
}  // namespace rb::test
