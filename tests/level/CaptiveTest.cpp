/*
 * Plays the fixture level to check who frees the captive, how a level is won, and how chest, heal
 * and attack volumes treat the player. A kill starts an enemy's hit routine, whose effects arrive
 * only as game time is stepped, so tests call Seconds or Frames before looking. A guard's death
 * lowers the captive's count, the release lowers the hub's count of captives, and the victory
 * follows some seconds later. Some volume tests move the player and let physics raise the
 * triggers, others call the handlers directly to fix their order.
 */
#include <gtest/gtest.h>

#include "level/AttackTrig.h"
#include "level/ChestScript.h"
#include "level/HealPlaceScript.h"
#include "level/SantaGirlScript.h"
#include "level/TeacherAI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class CaptiveTest : public LevelFixture {
 protected:
  SantaGirlScript& Captive() { return *scene().FindByPath("Captive")->GetComponent<SantaGirlScript>(); }
  void Kill(const std::string& name) {
    TeacherAI& e = Enemy(name);
    // With one point of health left, the next hit is the killing one. The routine runs on over
    // later frames, so the counts need time to change after this call.
    e.health = 1;
    e.StartRoutine(e.GotHit());
  }
  AttackTrig& Volume(const std::string& enemy) {
    return *scene().FindByPath("Enemies/" + enemy + "/AttackVolume")->GetComponent<AttackTrig>();
  }
  Collider& Box(const std::string& enemy) {
    return *scene().FindByPath("Enemies/" + enemy + "/AttackVolume")->GetComponent<Collider>();
  }
};

TEST_F(CaptiveTest, TheLastOfTwoGuardsReleasesTheCaptiveAndWinsTheLevel) {
  // The 10 already saved is there to show that the victory adds to the balance: 10 + 75 earned in
  // the level = 85 at the end.
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 10); });
  EXPECT_EQ(Captive().remainingGuards, 2);
  Kill("Guard1");
  Seconds(0.4);
  EXPECT_EQ(Captive().remainingGuards, 1);
  EXPECT_FALSE(Captive().released());
  EXPECT_EQ(Hub().girlsNumber, 1);
  Kill("Guard2");
  Seconds(0.25);
  EXPECT_FALSE(Captive().released());  // 0.3 s after the killing hit
  // Now 0.35 s after the second kill, just past the 0.3 s delay that the check before it stopped
  // short of.
  Seconds(0.1);
  EXPECT_TRUE(Captive().released());
  EXPECT_TRUE(scene().FindByPath("Captive")->GetComponent<Animator>()->GetBool("Dancing"));
  EXPECT_EQ(Hub().girlsNumber, 0);
  EXPECT_EQ(Hub().girlsNumberText->text(), "0");
  EXPECT_EQ(Hub().enemiesNumber, 3);  // enemies still alive: freeing the captive is enough
  Player().m_LevelMoney = 75;
  // The window and the saved money are looked for only after this wait, as the victory does not
  // come at once.
  Seconds(7.1);
  EXPECT_TRUE(Active("Canvas/VictoryWindow"));
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 85);
}

TEST_F(CaptiveTest, ACaptiveIsReleasedOnce) {
  LoadLevel();
  // A third enemy names the captive though it has two guards: the release is not repeated.
  Enemy("Fighter").guardsCaptive = true;
  // Three enemies now count down a captive that has two guards, so the count runs 2, 1, 0, -1. The
  // release belongs to reaching 0, and going below it must not take a second captive off the hub's
  // count.
  Enemy("Fighter").captive = &Captive();
  Kill("Guard1");
  Kill("Guard2");
  Seconds(0.4);
  ASSERT_TRUE(Captive().released());
  ASSERT_EQ(Hub().girlsNumber, 0);
  Kill("Fighter");
  Seconds(0.4);
  EXPECT_EQ(Captive().remainingGuards, -1);
  EXPECT_EQ(Hub().girlsNumber, 0);
}

TEST_F(CaptiveTest, ACaptiveWithoutGuardsIsNeverReleasedAndTheLevelIsWonByKilling) {
  LoadLevel();
  // With the flag off, these two deaths no longer count towards the release. The captive stays
  // held and the level can end only through the enemy count reaching 0.
  Enemy("Guard1").guardsCaptive = false;
  Enemy("Guard2").guardsCaptive = false;
  for (const char* name : {"Fighter", "Prayer", "Fleer", "Guard1", "Guard2"}) Kill(name);
  Seconds(0.4);
  EXPECT_FALSE(Captive().released());
  EXPECT_EQ(Hub().girlsNumber, 1);
  EXPECT_EQ(Hub().enemiesNumber, 0);
  Seconds(7.1);
  EXPECT_TRUE(Active("Canvas/VictoryWindow"));
}

TEST_F(CaptiveTest, ALevelWithoutCaptivesIsNotWonByItsZeroCount) {
  LoadLevel();
  // Nothing calls the hub's check here: a count that merely stands at 0 must not start a victory,
  // however long the level runs.
  scene().Destroy(scene().FindByPath("Captive"));
  Hub().girlsNumber = 0;  // as if there had never been one
  Seconds(8);
  EXPECT_FALSE(Active("Canvas/VictoryWindow"));
}

TEST_F(CaptiveTest, ChestAndHealVolumesOpenAndCloseTheirWindows) {
  LoadLevel();
  ChestScript& chest = *scene().FindByPath("Chest")->GetComponent<ChestScript>();
  HealPlaceScript& heal = *scene().FindByPath("HealPlace")->GetComponent<HealPlaceScript>();
  PlayerObject().transform().SetPosition(scene().FindByPath("Chest")->transform().Position());
  // A few frames let the physics notice the new position and raise the enter and exit triggers.
  Frames(3);
  EXPECT_TRUE(Active("Canvas/ChestWindow"));
  EXPECT_EQ(Player().m_CurrentChest, &chest);
  PlayerObject().transform().SetPosition(scene().FindByPath("HealPlace")->transform().Position());
  Frames(3);
  EXPECT_FALSE(Active("Canvas/ChestWindow"));
  EXPECT_EQ(Player().m_CurrentChest, nullptr);
  EXPECT_TRUE(Active("Canvas/HealWindow"));
  EXPECT_EQ(Player().m_CurrentHealPlace, &heal);
}

TEST_F(CaptiveTest, LeavingOneOfTwoOverlappingChestsClosesTheWindow) {
  LoadLevel();
  ChestScript& first = *scene().FindByPath("Chest")->GetComponent<ChestScript>();
  std::string error;
  // The copy stands 1.2 to the side, close enough for the two volumes to overlap.
  GameObject* second = scene().Instantiate(*engine().assets().GetPrefab("Chest", error),
                                           first.transform().Position() + Vec3(1.2f, 0, 0), IdentityQuat());
  Collider& body = *PlayerObject().GetComponent<Collider>();
  first.OnTriggerEnter(body);
  second->GetComponent<ChestScript>()->OnTriggerEnter(body);
  // The player is still inside the second chest, yet leaving the first clears the current chest
  // and shuts the window. It takes a fresh enter, as below, to open it again.
  first.OnTriggerExit(body);
  EXPECT_FALSE(Active("Canvas/ChestWindow"));
  EXPECT_EQ(Player().m_CurrentChest, nullptr);
  second->GetComponent<ChestScript>()->OnTriggerEnter(body);
  EXPECT_TRUE(Active("Canvas/ChestWindow"));
}

// An enemy's attack volume.

TEST_F(CaptiveTest, APlayerStandingInTheBoxIsHitAboutEveryEightTenths) {
  LoadLevel();
  Enemy("Guard1").noticeRadius = 0;  // stands still, box on
  Transform& box = scene().FindByPath("Enemies/Guard1/AttackVolume")->transform();
  // A kinematic body is not moved by gravity or pushes, so the player stays in the box for the
  // whole measurement.
  PlayerObject().GetComponent<Rigidbody>()->SetIsKinematic(true);
  float hp = Player().m_HP;
  PlayerObject().transform().SetPosition(box.Position() - Vec3(0, 1, 0));
  Seconds(4.05);
  // Each hit costs 15, and adding 0.5 before the cut to int rounds to the nearest count: 60 lost
  // gives 4.5, so 4 hits. At one hit about every 0.8 s, 4.05 s has room for 4 or 5.
  int hits = static_cast<int>((hp - Player().m_HP) / 15 + 0.5f);
  EXPECT_GE(hits, 4);
  EXPECT_LE(hits, 5);
}

TEST_F(CaptiveTest, CooldownStartsEvenWhenTheSwingingPlayerIgnoresTheHit) {
  LoadLevel();
  Collider& body = *PlayerObject().GetComponent<Collider>();
  Player().m_Stamina = 150;
  // The swing must be under way before the volume is entered, since it is what makes the player
  // ignore the hit and keep all 150.
  Player().Attack2();
  Volume("Guard1").OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(Player().m_HP, 150);
  Frames(1);
  EXPECT_TRUE(Box("Guard1").enabled());  // on for two ends of frames
  Frames(1);
  EXPECT_FALSE(Box("Guard1").enabled());
  // Just over the 0.8 s cooldown, after which the box must be back on.
  Seconds(0.85);
  EXPECT_TRUE(Box("Guard1").enabled());
}

TEST_F(CaptiveTest, StaggeredOrDeadEnemiesCannotHurt) {
  LoadLevel();
  Collider& body = *PlayerObject().GetComponent<Collider>();
  Enemy("Guard1").gotHit = true;
  Volume("Guard1").OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(Player().m_HP, 150);
  Kill("Guard2");
  // One frame into the dying routine the box is already off, so a dead guard cannot hit while its
  // body remains.
  Frames(1);
  EXPECT_FALSE(Box("Guard2").enabled());
}

}  // namespace
}  // namespace rb::test
