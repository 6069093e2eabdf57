#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "level/TeacherAI.h"
#include "platform/math/Rotation.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

float Across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class SolidBodiesTest : public LevelFixture {
 protected:
  // Walks the player straight at `target` (re-aimed every frame) for `seconds`.
  void PushAt(GameObject& target, double seconds) {
    Input().SetEnabled(false);  // the test steers, not the camera-relative input
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      Vec3 to = target.transform().Position() - PlayerObject().transform().Position();
      to.y = 0;
      Player().Move(glm::length(to) > 1e-4f ? glm::normalize(to) : Vec3(0), false);
      Frames(1);
    }
  }
  void PlacePlayer(const Vec3& at, const Vec3& facing) {
    PlayerObject().transform().SetPosition(at);
    PlayerObject().transform().SetRotation(LookRotation(facing));
  }
};

struct PushCase {
  const char* what;
  const char* target;
  Vec3 start;
  float bodies;  // the two radii: the closest the player's centre may come
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.what; }

class SolidBodiesPushTest : public SolidBodiesTest,
                            public ::testing::WithParamInterface<PushCase> {};

TEST_P(SolidBodiesPushTest, ThePlayerStopsOutsideInsteadOfWalkingThrough) {
  const PushCase& c = GetParam();
  LoadLevel();
  // Guards that stay put: the test is about bodies, not blows.
  for (const char* guard : {"Guard1", "Guard2"}) Enemy(guard).noticeRadius = 0;
  GameObject& target = *scene().FindByPath(c.target);
  PlacePlayer(c.start, Vec3(0, 0, -1));
  const float before = Across(PlayerObject().transform().Position(), target.transform().Position());
  PushAt(target, 4);
  const float after = Across(PlayerObject().transform().Position(), target.transform().Position());
  EXPECT_LT(after, before - 1.5f) << "the player walked up to it";
  EXPECT_GT(after, c.bodies - 0.05f) << "the player ended up inside it";
}

INSTANTIATE_TEST_SUITE_P(EnemyAndCaptive, SolidBodiesPushTest,
                         ::testing::Values(
                             // The prayer stands still to pray once the player is near.
                             PushCase{"Prayer", "Enemies/Prayer", {0, 0, -17}, 0.3f + 0.45f},
                             PushCase{"Captive", "Captive", {0, 0, -10}, 0.3f + 0.35f}),
                         [](const ::testing::TestParamInfo<PushCase>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(SolidBodiesTest, ASwingAgainstAnEnemysSolidBodyHitsItOnce) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kWeaponType, kBat); });
  TeacherAI& prayer = Enemy("Prayer");
  Frames(5);
  const Vec3 at = EnemyObject("Prayer").transform().Position();
  // Within the bat's reach of its body, out of reach of its own attack volume.
  PlacePlayer(at + Vec3(0, 0, 1.6f), Vec3(0, 0, -1));
  Frames(10);  // the prayer has turned to pray at the player
  Player().Attack();
  Seconds(1.5);
  EXPECT_FALSE(Player().m_Attacking);
  EXPECT_FLOAT_EQ(prayer.health, 80) << "one bat hit, not one per collider";
}

}  // namespace
}  // namespace rb::test
