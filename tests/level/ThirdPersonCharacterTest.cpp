/*
 * Checks the player character in a loaded level: its stamina and health rules, swing timing,
 * pickups, weapon model and movement. Tests set the public fields directly to reach an edge value,
 * call a method or feed the virtual input, then step the clock. Much of the result shows up
 * outside the character, in the animator flags, the hub's bars and texts, and the settings store.
 * Since stamina changes with the clock, exact values are read before a frame passes.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class ThirdPersonCharacterTest : public LevelFixture {};

TEST_F(ThirdPersonCharacterTest, StartTakesTheSavedMaximaAndHidesTheWeaponVolume) {
  LoadLevel([](SettingsStore& s) { s.SetFloat(keys::kMaxPlayerHP, 292.96875f); });
  EXPECT_FLOAT_EQ(Player().m_MaxHP, 292.96875f);
  // Health starts at the saved maximum. The stamina maximum was not seeded, so it keeps its
  // default of 150.
  EXPECT_FLOAT_EQ(Player().m_HP, 292.96875f);
  EXPECT_FLOAT_EQ(Player().m_MaxStamina, 150.0f);
  EXPECT_FALSE(Player().m_WeaponHitVolume->activeSelf());
  EXPECT_EQ(Player().m_LevelMoney, 0);
}

struct SwingCase {
  const char* what;
  float stamina;
  bool heavy;
  bool accepted;
  // Stamina straight after the call, with no frame in between; a refused swing leaves it
  // unchanged.
  float left;
};

TEST_F(ThirdPersonCharacterTest, SwingsNeedTheirStaminaAndCostIt) {
  // A light swing needs 20 and costs 20. A heavy one needs 35 but costs 40, which is how 35
  // becomes -5.
  const SwingCase cases[] = {
      {"light at exactly 20", 20, false, true, 0},
      {"light at 19.9", 19.9f, false, false, 19.9f},
      {"heavy at exactly 35 goes below zero", 35, true, true, -5},
      {"heavy at 34.9", 34.9f, true, false, 34.9f},
  };
  LoadLevel();
  for (const SwingCase& c : cases) {
    Seconds(2);  // whatever ran before has ended
    ThirdPersonCharacter& p = Player();
    // Set after the wait, because stamina recovers during those two seconds.
    p.m_Stamina = c.stamina;
    c.heavy ? p.Attack2() : p.Attack();
    EXPECT_EQ(p.m_Attacking, c.accepted) << c.what;
    EXPECT_FLOAT_EQ(p.m_Stamina, c.left) << c.what;
    EXPECT_EQ(PlayerAnimator().GetBool(c.heavy ? "InAttack2" : "InAttack"), c.accepted) << c.what;
  }
}

TEST_F(ThirdPersonCharacterTest, SwingTimelineOpensTheHitWindow) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  p.Attack();
  GameObject& volume = *p.m_WeaponHitVolume;
  // The light swing's volume opens between 0.45 and 0.55 s, and the whole swing is over by 1.05 s.
  Seconds(0.45);
  EXPECT_FALSE(volume.activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(volume.activeSelf());
  p.Attack2();  // refused: one swing at a time
  EXPECT_FALSE(PlayerAnimator().GetBool("InAttack2"));
  Seconds(0.5);
  EXPECT_FALSE(volume.activeSelf());
  EXPECT_FALSE(p.m_Attacking);
  EXPECT_FALSE(PlayerAnimator().GetBool("InAttack"));

  p.Attack2();
  Seconds(0.35);
  EXPECT_TRUE(volume.activeSelf());
  // The heavy swing opens sooner, by 0.35 s, but lasts longer: it still blocks at 1.75 s and has
  // ended by 1.85 s.
  Seconds(1.4);  // 1.75 s
  EXPECT_TRUE(p.m_Attacking);
  Seconds(0.1);
  EXPECT_FALSE(p.m_Attacking);
  EXPECT_FALSE(volume.activeSelf());
}

TEST_F(ThirdPersonCharacterTest, HitsDuringASwingAreIgnoredCompletely) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  Slider& bar = *Hub().hpSlider;
  bar.SetValue(0.5f);  // so that a redraw would show
  p.Attack2();
  p.GotHit(15);
  // Still inside the heavy swing, so the second hit must be ignored just like the first.
  Seconds(1.7);
  p.GotHit(15);
  EXPECT_FLOAT_EQ(p.m_HP, 150);
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  EXPECT_FALSE(p.m_Hurt);
}

TEST_F(ThirdPersonCharacterTest, StackedHitReactionsEachClearAfterSevenTenths) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  p.GotHit(15);
  EXPECT_TRUE(p.m_Hurt);
  EXPECT_NEAR(Hub().hpSlider->value(), 135.0f / 150, 1e-6);
  Seconds(0.3);
  p.GotHit(15);
  EXPECT_FLOAT_EQ(p.m_HP, 120);
  p.Attack();  // refused while hurt
  EXPECT_FALSE(p.m_Attacking);
  // The first reaction ends at 0.7 s and clears the flag, although the second, begun at 0.3 s,
  // runs until about 1.0 s. Its end must change nothing more.
  Seconds(0.45);  // 0.75 s after the first hit
  EXPECT_FALSE(p.m_Hurt);
  EXPECT_FALSE(PlayerAnimator().GetBool("GotHitChar"));
  Seconds(0.1);
  EXPECT_FALSE(p.m_Hurt);
  Seconds(0.2);  // 1.05 s: the second reaction ends too
  EXPECT_FALSE(p.m_Hurt);
  EXPECT_FLOAT_EQ(p.m_HP, 120);
}

TEST_F(ThirdPersonCharacterTest, AHitToZeroOrBelowStartsTheDefeat) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 100); });
  ThirdPersonCharacter& p = Player();
  p.m_HP = 10;
  p.m_LevelMoney = 500;
  p.GotHit(15);
  // Health is not clamped at zero: 10 - 15 = -5.
  EXPECT_FLOAT_EQ(p.m_HP, -5);
  EXPECT_TRUE(PlayerAnimator().GetBool("Death"));
  EXPECT_TRUE(Active("Canvas/DefeatOverlay"));
  Seconds(7.05);
  EXPECT_TRUE(Active("Canvas/DefeatWindow"));
  // About 22 s after the fatal hit the menu is loaded, and the 500 collected in the level is
  // dropped.
  Seconds(15.0);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 100);  // a lost level saves nothing
  EXPECT_EQ(engine().settings().GetInt(keys::kCompletedLevels), 0);
}

struct PickupCase {
  const char* tag;
  float hpBefore;
  float hpAfter;
  int money;
  int donuts;
};

TEST_F(ThirdPersonCharacterTest, PickupsByTag) {
  // The amounts paid do not follow the digits in the tags: Money70 adds 50 and Money300 adds 250.
  // A heart heals 50, candy stops at the maximum of 150, and a heart is used up even at full
  // health.
  const PickupCase cases[] = {
      {"Money70", 150, 150, 50, 0},  {"Money150", 150, 150, 150, 0}, {"Money300", 150, 150, 250, 0},
      {"HPHeart", 90, 140, 0, 0},    {"Candy", 140, 150, 0, 0},      {"HPHeart", 150, 150, 0, 0},
      {"Donut", 150, 150, 0, 1},
  };
  for (const PickupCase& c : cases) {
    Reset();
    LoadLevel();
    ThirdPersonCharacter& p = Player();
    p.m_HP = c.hpBefore;
    GameObject* pickup = scene().FindWithTag(c.tag);
    ASSERT_NE(pickup, nullptr) << c.tag;
    Handle<GameObject> h(pickup);
    // Moving the pickup onto the player lets the physics step report the contact, so the real
    // pickup path runs.
    pickup->transform().SetPosition(PlayerObject().transform().Position());
    Frames(3);
    EXPECT_FALSE(h) << c.tag << " is taken";
    EXPECT_FLOAT_EQ(p.m_HP, c.hpAfter) << c.tag;
    EXPECT_EQ(p.m_LevelMoney, c.money) << c.tag;
    EXPECT_EQ(Hub().moneyText->text(), std::to_string(c.money)) << c.tag;
    EXPECT_EQ(p.m_Donuts, c.donuts) << c.tag;
    EXPECT_EQ(Active("Canvas/HUD/DonutButton"), c.donuts > 0) << c.tag;
  }
}

TEST_F(ThirdPersonCharacterTest, EatingADonutRestoresAThirdOfTheStamina) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  Hub().EatDonut();  // none carried: nothing at all
  EXPECT_EQ(p.m_Donuts, 0);
  p.m_Donuts = 2;
  p.m_Stamina = 10;
  // The donuts were set directly instead of being picked up, so the button has to be shown by
  // hand.
  Hub().donutButton->SetActive(true);
  Hub().EatDonut();
  // A donut restores 150 / 3 = 50, so 10 becomes 60.
  EXPECT_FLOAT_EQ(p.m_Stamina, 60);
  EXPECT_EQ(Hub().donutCountText->text(), "1");
  EXPECT_TRUE(Active("Canvas/HUD/DonutButton"));
  p.m_Stamina = 140;
  Hub().EatDonut();
  EXPECT_FLOAT_EQ(p.m_Stamina, 190);  // over the cap until the next frame
  EXPECT_FALSE(Active("Canvas/HUD/DonutButton"));
  Frames(1);
  EXPECT_FLOAT_EQ(p.m_Stamina, 150);
}

TEST_F(ThirdPersonCharacterTest, WeaponModelFollowsTheSavedCode) {
  // The order matters: a model's position in this list is its saved weapon code. Code 7 matches
  // none, so all five models must be hidden.
  const char* models[] = {"Bat", "Axe", "Machete", "Hammer", "Katana"};
  for (int code : {0, 1, 2, 3, 4, 7}) {
    Reset();
    LoadLevel([&](SettingsStore& s) { s.SetInt(keys::kWeaponType, code); });
    for (int m = 0; m < 5; ++m)
      EXPECT_EQ(Active(std::string("Player/Hand/") + models[m]), m == code) << "code " << code;
  }
}

TEST_F(ThirdPersonCharacterTest, RunningAtZeroStaminaAlternatesWalkAndRun) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  p.m_Running = true;
  p.m_Stamina = 0;
  int runs = 0, walks = 0;
  // At zero, a running frame drains stamina and a walking frame restores it, so the two alternate.
  // With a drain of 18 and a recovery of 10 per second, 60 frames would give roughly 21 runs and
  // 39 walks.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    (p.m_MoveSpeedMultiplier == 100 ? runs : walks)++;
    EXPECT_GT(p.m_Stamina, -1.0f);
    EXPECT_LT(p.m_Stamina, 1.0f);
  }
  EXPECT_GT(runs, 10);
  EXPECT_GT(walks, 10);
}

TEST_F(ThirdPersonCharacterTest, StaminaFallsWhileRunningAndRecovers) {
  LoadLevel();
  ThirdPersonCharacter& p = Player();
  p.m_Running = true;
  Seconds(2);
  // Running costs 18 a second, so 150 falls to 114; a second of rest then adds 10, giving 124.
  EXPECT_NEAR(p.m_Stamina, 150 - 18 * 2, 0.5);
  p.m_Running = false;
  Seconds(1);
  EXPECT_NEAR(p.m_Stamina, 150 - 36 + 10, 0.5);
  EXPECT_NEAR(Hub().staminaSlider->value(), p.m_Stamina / 150, 0.01);
}

TEST_F(ThirdPersonCharacterTest, WalksAndRunsAtRootMotionSpeed) {
  LoadLevel();
  engine().input().SetAxis("Vertical1", 1);
  Seconds(1);  // settle into the walk
  float z0 = PlayerObject().transform().Position().z;
  // Exactly one second passes between the two readings, so the distance walked equals the speed.
  Seconds(1);
  float walk = PlayerObject().transform().Position().z - z0;
  EXPECT_NEAR(walk, 4.2f, 0.6f);
  Player().m_Running = true;
  Seconds(0.5);
  z0 = PlayerObject().transform().Position().z;
  Seconds(1);
  float run = PlayerObject().transform().Position().z - z0;
  EXPECT_NEAR(run, 6.0f, 0.8f);
  EXPECT_TRUE(Player().OnGround());
}

TEST_F(ThirdPersonCharacterTest, JumpOnlyFromTheGroundedState) {
  LoadLevel();
  // Gives the character time to settle on the ground, since a jump is accepted only in the
  // Grounded state.
  Seconds(0.5);
  ASSERT_TRUE(PlayerAnimator().IsInState("Grounded"));
  engine().input().Press("Jump");
  Frames(3);
  EXPECT_FALSE(Player().OnGround());
  float top = 0;
  // Two seconds of frames cover the whole jump, so the peak and the landing are both seen.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    top = std::max(top, PlayerObject().transform().Position().y);
  }
  EXPECT_GT(top, 1.0f);
  EXPECT_TRUE(Player().OnGround());
  EXPECT_NEAR(PlayerObject().transform().Position().y, 0.0f, 0.1f);

  // A request in another state is dropped, not kept for later.
  Player().m_Stamina = 150;
  Player().Attack();
  Frames(10);
  ASSERT_FALSE(PlayerAnimator().IsInState("Grounded"));
  engine().input().Press("Jump");
  Frames(2);
  EXPECT_TRUE(Player().OnGround());
  // By now the swing has ended. A jump kept for later would have lifted the character off the
  // ground.
  Seconds(1.2);
  EXPECT_TRUE(Player().OnGround());
  EXPECT_NEAR(PlayerObject().transform().Position().y, 0.0f, 0.1f);
}

}  // namespace
}  // namespace rb::test
