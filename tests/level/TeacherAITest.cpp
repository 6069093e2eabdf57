/*
 * Exercises the enemy AI in the fixture level: noticing and fighting, taking hits and dying,
 * patrolling, praying and fleeing. Two styles are used. Tests about a single decision stop the
 * clock, place the player and call Update or OnTriggerEnter by hand, while tests about timing or
 * movement run the whole level with Seconds or Frames. Outcomes are read from the AI's own state,
 * the nav agent, the animator flags and the hub's counters. Hits are mostly started as GotHit
 * routines, without a real swing.
 */
#include <gtest/gtest.h>

#include "level/SantaGirlScript.h"
#include "level/TeacherAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class TeacherAITest : public LevelFixture {
 protected:
  NavMeshAgent& Agent(const std::string& name) { return *EnemyObject(name).GetComponent<NavMeshAgent>(); }
  Animator& EnemyAnimator(const std::string& name) { return *EnemyObject(name).GetComponent<Animator>(); }

  // Puts the player at an offset from the enemy, at the enemy's height, without physics.
  void PlacePlayer(const std::string& enemy, Vec3 offset) {
    // The offset is in world axes and does not turn with the enemy. An offset along +Z is in front
    // only while the enemy has the identity rotation, so angle tests set that first.
    Vec3 at = EnemyObject(enemy).transform().Position() + offset;
    PlayerObject().transform().SetPosition(at);
  }
  // One frame step of the enemy alone, with the world paused so nothing else moves.
  void Think(const std::string& name) { Enemy(name).Update(); }
};

TEST_F(TeacherAITest, EachEnemyCountsItselfInAtSceneStart) {
  LoadLevel();
  EXPECT_EQ(Hub().enemiesNumber, 5);
  EXPECT_EQ(Hub().girlsNumber, 1);
  EXPECT_EQ(Hub().girlsNumberText->text(), "1");
  EXPECT_FLOAT_EQ(Enemy("Fighter").maxHealth(), 100);
  EXPECT_FALSE(Active("Enemies/Fighter/HealthBar"));
  EXPECT_FLOAT_EQ(EnemyObject("Fighter").GetComponent<AudioSource>()->volume(), 0.025f);
}

// engaged covers both chasing and fighting. A player 3 away is chased without a fight, so the two
// flags are checked separately.
struct NoticeCase {
  const char* what;
  Vec3 offset;  // from the fighter, who faces +Z
  bool engaged;
  bool fights;
};

TEST_F(TeacherAITest, FighterNoticesInFrontFightsAtArmsLengthAndIgnoresTheRearCone) {
  // The limits differ in kind: arm's length includes its edge, so 1.3 fights, while the notice
  // radius excludes it, so 6 is not noticed. The ignored cone behind begins between 159 and 161
  // degrees off the nose and applies even at a distance of 1.
  const NoticeCase cases[] = {
      {"in front, chase range", {0, 0, 3}, true, false},
      {"exactly 1.3 away fights", {0, 0, 1.3f}, true, true},
      {"exactly at the notice radius", {0, 0, 6}, false, false},
      {"straight behind at 1", {0, 0, -1}, false, false},
      {"159 degrees off the nose", {std::sin(glm::radians(159.0f)) * 2, 0, std::cos(glm::radians(159.0f)) * 2}, true, false},
      {"161 degrees off the nose", {std::sin(glm::radians(161.0f)) * 2, 0, std::cos(glm::radians(161.0f)) * 2}, false, false},
  };
  LoadLevel();
  engine().time().SetTimeScale(0);
  for (const NoticeCase& c : cases) {
    // An engaged case may have turned the fighter, which would shift the angles of the next one.
    EnemyObject("Fighter").transform().SetRotation(IdentityQuat());
    PlacePlayer("Fighter", c.offset);
    Think("Fighter");
    EXPECT_EQ(Enemy("Fighter").engaged(), c.engaged) << c.what;
    EXPECT_EQ(EnemyAnimator("Fighter").GetBool("TeacherFight"), c.fights) << c.what;
    if (c.fights) {
      EXPECT_FALSE(Agent("Fighter").enabled()) << c.what;
    }
    // Fighting switches the agent off, and the next case has to start with it on.
    Agent("Fighter").SetEnabled(true);
  }
}

TEST_F(TeacherAITest, FightingFighterLeftBehindDisengagesWithItsAgentStillOff) {
  LoadLevel();
  engine().time().SetTimeScale(0);
  EnemyObject("Fighter").transform().SetRotation(IdentityQuat());
  PlacePlayer("Fighter", {0, 0, 1});
  Think("Fighter");
  ASSERT_FALSE(Agent("Fighter").enabled());
  PlacePlayer("Fighter", {0, 0, -1});
  // The first step may have turned the fighter. Facing +Z again puts the player squarely in the
  // ignored cone.
  EnemyObject("Fighter").transform().SetRotation(IdentityQuat());
  Think("Fighter");
  EXPECT_FALSE(Enemy("Fighter").engaged());
  // Disengaging restores the walking speed of 2 but does not switch the agent back on.
  EXPECT_FALSE(Agent("Fighter").enabled());
  EXPECT_FLOAT_EQ(Agent("Fighter").speed(), 2);
}

TEST_F(TeacherAITest, TurnTowardTheTargetCompletesInOneFrameOnceTheClockPassesThirtySixSeconds) {
  struct Case {
    double clock;
    bool completes;
  } cases[] = {{36.5, true}, {10, false}};
  for (const Case& c : cases) {
    Reset();
    LoadLevel();
    Seconds(c.clock);
    engine().time().SetTimeScale(0);  // the clock stands still from here
    GameObject& f = EnemyObject("Fighter");
    f.transform().SetRotation(IdentityQuat());
    // At 150 degrees the player is still outside the ignored cone, so the fighter reacts and
    // turns.
    Vec3 offset = Rotate(AngleAxis(150, kUp), Vec3(0, 0, 1.0f));  // inside arm's length, 150 degrees off
    PlacePlayer("Fighter", offset);
    Think("Fighter");
    float left = Angle(f.transform().Rotation(), LookRotation(Vec3(offset.x, 0, offset.z)));
    if (c.completes)
      EXPECT_NEAR(left, 0, 0.05) << c.clock;
    else
      EXPECT_NEAR(left, 150 - 5 * c.clock, 0.5) << c.clock;
  }
}

TEST_F(TeacherAITest, WeaponDamageByEquippedCode) {
  struct Case {
    int code;
    int hitsToKill;  // 0: never
  } cases[] = {{0, 5}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {9, 0}};
  for (const Case& c : cases) {
    Reset();
    LoadLevel([&](SettingsStore& s) { s.SetInt(keys::kWeaponType, c.code); });
    TeacherAI& e = Enemy("Prayer");
    int hits = 0;
    // The cap of 8 ends the loop for a weapon that never kills; the check below reports that case
    // as 0.
    while (!e.isDead && hits < 8) {
      e.StartRoutine(e.GotHit());
      hits++;
      // Long enough for the stagger to end before the next hit, and short enough that a killed
      // enemy still exists when isDead is read.
      Seconds(1.6);
    }
    EXPECT_EQ(e.isDead ? hits : 0, c.hitsToKill) << "weapon " << c.code;
  }
}

TEST_F(TeacherAITest, DeathCountsOutAfterThreeTenthsAndRemovesTheEnemyAfterEightMore) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kWeaponType, kKatana); });
  TeacherAI& e = Enemy("Prayer");
  // The handle turns false once the object is destroyed, whereas the reference e must not be used
  // after that.
  Handle<GameObject> h(&EnemyObject("Prayer"));
  // The routine runs up to its first wait at once, so the death shows before a frame is stepped.
  // Only the count and the hidden body come later.
  e.StartRoutine(e.GotHit());
  EXPECT_TRUE(e.isDead);
  EXPECT_FALSE(EnemyAnimator("Prayer").enabled());
  EXPECT_EQ(Hub().enemiesNumber, 5);
  EXPECT_NE(scene().FindByPath("Spark"), nullptr);  // the death template, above the enemy
  Seconds(0.25);
  EXPECT_EQ(Hub().enemiesNumber, 5);
  EXPECT_TRUE(Active("Enemies/Prayer/Body"));
  Seconds(0.1);
  EXPECT_EQ(Hub().enemiesNumber, 4);
  EXPECT_FALSE(Active("Enemies/Prayer/Body"));
  // Now 8.25 s after the hit. Removal is due at 0.3 + 8 = 8.3 s, which the next step passes.
  Seconds(7.9);
  EXPECT_TRUE(h);
  Seconds(0.1);
  EXPECT_FALSE(h);
}

TEST_F(TeacherAITest, StaggerRoutinesOverlapButTheFirstEndsTheStagger) {
  LoadLevel();
  TeacherAI& e = Enemy("Fighter");
  e.StartRoutine(e.GotHit());
  EXPECT_TRUE(e.gotHit);
  EXPECT_TRUE(Active("Enemies/Fighter/HealthBar"));
  Seconds(1.0);
  e.StartRoutine(e.GotHit());
  EXPECT_FLOAT_EQ(e.health, 60);
  // The second hit's routine still has about 0.95 s to run, but the first one clears the shared
  // flag for both.
  Seconds(0.55);  // 1.55 s after the first hit
  EXPECT_FALSE(e.gotHit);
  EXPECT_FALSE(EnemyAnimator("Fighter").GetBool("TeacherGotHit"));
}

TEST_F(TeacherAITest, OnlyASwingingWeaponHurtsAndADeadEnemyTakesNoMoreHits) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kWeaponType, kKatana); });
  engine().time().SetTimeScale(0);
  TeacherAI& e = Enemy("Prayer");
  Collider& weapon = *Player().m_WeaponHitVolume->GetComponent<Collider>();
  e.OnTriggerEnter(weapon);  // not swinging
  EXPECT_FLOAT_EQ(e.health, 100);
  Player().m_Attacking = true;
  e.OnTriggerEnter(weapon);
  EXPECT_TRUE(e.isDead);
  e.OnTriggerEnter(weapon);
  // Another katana hit would have taken health below zero, so an unchanged 0 shows that it was
  // ignored.
  EXPECT_FLOAT_EQ(e.health, 0);
}

TEST_F(TeacherAITest, EmptyWaypointListStandsStill) {
  LoadLevel();
  Enemy("Fleer").waypoints.clear();
  Agent("Fleer").ResetPath();  // forget the first waypoint it was sent to at start
  Vec3 at = EnemyObject("Fleer").transform().Position();
  Seconds(3);
  EXPECT_LT(Distance(at, EnemyObject("Fleer").transform().Position()), 0.05f);
}

TEST_F(TeacherAITest, PatrolVisitsWaypointsInOrderAndPausesAtEach) {
  LoadLevel();
  TeacherAI& e = Enemy("Fighter");
  EXPECT_EQ(e.waypointIndex(), 0);
  Seconds(5);  // ~4.5 m to W1 at speed 2
  // The index advances on arrival, so during the pause it already names the next waypoint. The
  // walk takes about 4.5 / 2 = 2.25 s, well within the 5 s.
  EXPECT_EQ(e.waypointIndex(), 1);
  EXPECT_TRUE(e.waitingAtWaypoint());
  EXPECT_FLOAT_EQ(EnemyAnimator("Fighter").GetFloat("WalkSpeed"), 0);
  Seconds(3);
  EXPECT_FALSE(e.waitingAtWaypoint());
}

TEST_F(TeacherAITest, AWaypointOffTheWalkableSurfaceIsNeverReached) {
  LoadLevel();
  TeacherAI& e = Enemy("Fleer");
  // W1 is the waypoint at index 0, the one the fleer is heading for, so the index cannot advance
  // while W1 is out of reach.
  scene().FindByPath("Enemies/FleerWaypoints/W1")->transform().SetPosition({13, 1.5f, -18});
  Seconds(12);
  EXPECT_EQ(e.waypointIndex(), 0);
  EXPECT_FALSE(e.waitingAtWaypoint());
}

TEST_F(TeacherAITest, PrayerFacesAndPraysThenPatrolsWhenThePlayerLeaves) {
  LoadLevel();
  PlacePlayer("Prayer", {2, 0, 2});
  Frames(2);
  EXPECT_TRUE(EnemyAnimator("Prayer").GetBool("Pray"));
  EXPECT_TRUE(Enemy("Prayer").engaged());
  EXPECT_FALSE(Agent("Prayer").enabled());
  PlacePlayer("Prayer", {0, 0, 20});
  Frames(2);
  EXPECT_FALSE(EnemyAnimator("Prayer").GetBool("Pray"));
  // Praying switched the agent off; it has to be on again for the patrol to move.
  EXPECT_TRUE(Agent("Prayer").enabled());
}

TEST_F(TeacherAITest, StaggeredPrayerStopsPrayingAndMayPatrol) {
  LoadLevel();
  PlacePlayer("Prayer", {2, 0, 2});
  Frames(2);
  ASSERT_TRUE(EnemyAnimator("Prayer").GetBool("Pray"));
  TeacherAI& e = Enemy("Prayer");
  e.StartRoutine(e.GotHit());
  Frames(1);
  // The player has not moved away, so it is the stagger alone that ends the prayer.
  EXPECT_FALSE(EnemyAnimator("Prayer").GetBool("Pray"));
  EXPECT_TRUE(Agent("Prayer").enabled());
  EXPECT_FALSE(e.frightened());
}

TEST_F(TeacherAITest, FleerRunsToItsRefugeWhenThePlayerAttacksNearby) {
  LoadLevel();
  PlacePlayer("Fleer", {3, 0, 0});
  // Full stamina makes sure that the swing is accepted; a refused one would frighten nobody.
  Player().m_Stamina = 150;
  Player().Attack();
  Frames(2);
  TeacherAI& e = Enemy("Fleer");
  EXPECT_TRUE(e.frightened());
  EXPECT_FLOAT_EQ(Agent("Fleer").speed(), 5);
  PlacePlayer("Fleer", {0, 0, 25});  // the fright stays
  Seconds(6);
  Vec3 refuge = scene().FindByPath("Enemies/Refuge")->transform().Position();
  // The fleer stops about 2 short of the refuge, and 0.05 is slack. There it prays with its agent
  // off.
  EXPECT_LE(Distance(EnemyObject("Fleer").transform().Position(), refuge), 2.05f);
  EXPECT_TRUE(EnemyAnimator("Fleer").GetBool("Pray"));
  EXPECT_FALSE(Agent("Fleer").enabled());
}

TEST_F(TeacherAITest, FearSoundIsNotRestartedWhilePaused) {
  LoadLevel();
  PlacePlayer("Fleer", {3, 0, 0});
  Player().m_Attacking = true;
  Frames(2);  // frightened in the first frame, the sound starts in the next
  auto& audio = *EnemyObject("Fleer").GetComponent<AudioSource>();
  ASSERT_TRUE(audio.isPlaying());
  // A silent source would normally be started again in the next frame. With the time scale at 0
  // that must wait until the clock runs.
  audio.Stop();
  engine().time().SetTimeScale(0);
  Frames(3);
  EXPECT_FALSE(audio.isPlaying());
  engine().time().SetTimeScale(1);
  Frames(1);
  EXPECT_TRUE(audio.isPlaying());
}

}  // namespace
}  // namespace rb::test
