/*
 * Checks the bot's decisions as plain functions, with no engine: where to push the stick, how far
 * to turn, which swing to make, whom to attack and what to buy. Most tests are tables of a named
 * situation and the answer wanted, placed close to the thresholds so that a shifted limit shows
 * up. The stick test goes the other way round and turns the chosen stick back into a move to
 * compare directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bot/BotDecisions.h"

namespace rb {
namespace {

// The move the input makes of a stick: v * flat(forward) + h * right (flattened).
Vec3 MoveOf(Vec3 forward, Vec3 right, Vec2 stick) {
  Vec3 f(forward.x, 0, forward.z);
  // Looking straight up or down leaves no flat forward, and normalising a zero vector would give
  // NaN, so forward then counts for nothing.
  f = glm::length(f) < 1e-5f ? Vec3(0) : glm::normalize(f);
  return stick.y * f + stick.x * Vec3(right.x, 0, right.z);
}

struct StickCase {
  const char* name;
  float yawDegrees;    // camera yaw
  float pitchDegrees;  // camera looking down by this much
  Vec3 direction;
};

TEST(BotDecisionsTest, StickMovesAlongTheWantedDirectionWhateverTheCamera) {
  const StickCase cases[] = {
      {"camera along +Z, go +Z", 0, 20, {0, 0, 1}},
      {"camera along +Z, go -X", 0, 20, {-1, 0, 0}},
      {"camera turned 90, go +Z", 90, 30, {0, 0, 1}},
      {"camera turned 200, go diagonal", 200, 10, {1, 0, 1}},
      {"steep camera, go back", 35, 70, {-0.3f, 0, -1}},
      {"vertical part of the wish is ignored", -60, 15, {0.5f, 3, 0.2f}},
  };
  // The cases mix camera turns with steep pitches. In one the wish is {0.5, 3, 0.2}, and its large
  // vertical part must not bend the flat direction.
  for (const StickCase& c : cases) {
    const float yaw = glm::radians(c.yawDegrees), pitch = glm::radians(c.pitchDegrees);
    // Positive yaw turns +Z toward +X; the camera's right stays horizontal.
    const Vec3 forward(std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                       std::cos(yaw) * std::cos(pitch));
    // At yaw 0 forward is +Z and right is +X. At 90 degrees forward is +X and right is -Z.
    const Vec3 right(std::cos(yaw), 0, -std::sin(yaw));
    const Vec2 stick = StickFromCamera(forward, right, c.direction);
    // The limit holds for each axis and not for the length, so a full diagonal of (1, 1) is
    // allowed. The small excess is for rounding.
    EXPECT_LE(std::max(std::abs(stick.x), std::abs(stick.y)), 1.0001f) << c.name;
    const Vec3 move = MoveOf(forward, right, stick);
    // The wish is flattened and scaled to length 1, so the dot product below compares directions
    // and ignores speed.
    const Vec3 want = glm::normalize(Vec3(c.direction.x, 0, c.direction.z));
    // A dot product of 0.9999 is an angle of about 0.8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(move), want), 0.9999f) << c.name;
  }
}

TEST(BotDecisionsTest, StickIsCentredWithNothingToSteerBy) {
  // A wish that points straight up has no flat part, so the stick stays in the middle.
  EXPECT_EQ(StickFromCamera({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), Vec2(0));
  // Looking straight down the flattened forward is lost: only the sideways part can be had.
  const Vec2 down = StickFromCamera({0, -1, 0}, {1, 0, 0}, {1, 0, 1});
  EXPECT_EQ(down.y, 0);
  // The sideways half of the wish is brought up to full deflection, not left at the share it had
  // in the diagonal.
  EXPECT_FLOAT_EQ(down.x, 1);
}

TEST(BotDecisionsTest, YawIsPositiveTowardPlusXFromPlusZ) {
  EXPECT_NEAR(YawBetween({0, 0, 1}, {1, 0, 0}), 90, 1e-4);
  EXPECT_NEAR(YawBetween({0, 0, 1}, {-1, 0, 0}), -90, 1e-4);
  // Half a turn is the same in both directions, so the sign is left open.
  EXPECT_NEAR(std::abs(YawBetween({0, 0, 1}, {0, 0, -1})), 180, 1e-4);
  // The angle is taken between the two directions, not from a fixed axis: a quarter turn on from
  // +X leads to -Z.
  EXPECT_NEAR(YawBetween({1, 0, 0}, {0, 0, -1}), 90, 1e-4);
}

// A heavy swing needs a facing target in reach and enough stamina by two measures. 100 of 150 is a
// share of about 0.67 and too little. 34 of 40 is 0.85 and a large enough share, but under the
// fixed minimum of 35. A light swing needs 20, so 20 is enough and 19.9 is not. A close threat is
// reason for a light swing even with no target in reach.
TEST(BotDecisionsTest, SwingFollowsStaminaAndSituation) {
  struct Case {
    const char* name;
    SwingSituation s;
    Swing want;
  };
  // stamina, max, swinging, hurt, inReach, threatClose, targetFacing
  const Case cases[] = {
      {"fresh, facing target in reach: heavy opener",
       {150, 150, false, false, true, true, true},
       Swing::Heavy},
      {"facing target but stamina below the heavy share",
       {100, 150, false, false, true, true, true},
       Swing::Light},
      {"heavy share but under its 35 minimum",
       {34, 40, false, false, true, false, true},
       Swing::Light},
      {"target not facing: light even when fresh",
       {150, 150, false, false, true, false, false},
       Swing::Light},
      {"exactly the light cost", {20, 150, false, false, true, false, false}, Swing::Light},
      {"just under the light cost", {19.9f, 150, false, false, true, true, true}, Swing::None},
      {"out of reach, nobody close", {150, 150, false, false, false, false, false}, Swing::None},
      {"out of reach but a striker close: shield swing",
       {150, 150, false, false, false, true, true},
       Swing::Light},
      {"already swinging", {150, 150, true, false, true, true, true}, Swing::None},
      {"hurt", {150, 150, false, true, true, true, true}, Swing::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseSwing(c.s), c.want) << c.name;
}

TEST(BotDecisionsTest, TargetIsTheNearestOfTheQuickestWayToWin) {
  struct Case {
    const char* name;
    // A negative pathDistance marks an enemy that cannot be reached. Taken as a plain number it
    // would be the nearest, so it has to be sorted behind the others.
    std::vector<EnemyView> enemies;  // pathDistance, guardsCaptive, facingPlayer, fighter
    int captivesHeld;
    int guardKills;
    // An index into enemies, or nothing when the list is empty.
    std::optional<std::size_t> want;
  };
  // With one guard kill needed and three enemies alive, the guard at 9 is chosen over enemies at 3
  // and 4. When two kills are needed and two enemies are left, guards bring no gain and the
  // nearest at 2 wins. A facing fighter at distance 2 comes before the guard and one at 5 does
  // not, so the limit lies between them.
  const Case cases[] = {
      {"nobody left", {}, 0, 0, std::nullopt},
      {"nearest when there are no captives",
       {{12, false, false, true}, {5, false, false, false}},
       0,
       0,
       1},
      {"guards first when fewer than all enemies",
       {{3, false, false, false}, {9, true, false, true}, {4, false, false, true}},
       1,
       1,
       1},
      {"all enemies when the guards are all of them",
       {{8, true, false, true}, {2, true, false, true}},
       1,
       2,
       1},
      {"no guards to count: nearest of all",
       {{8, false, false, true}, {2, false, false, true}},
       1,
       0,
       1},
      {"a close facing fighter comes before a far guard",
       {{2, false, true, true}, {6, true, false, true}, {7, false, false, true}},
       1,
       1,
       0},
      {"a facing fighter far off does not",
       {{5, false, true, true}, {6, true, false, true}, {1, false, false, true}},
       1,
       1,
       1},
      {"unreachable ones last", {{-1, false, false, true}, {40, false, false, true}}, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseTarget(c.enemies, c.captivesHeld, c.guardKills), c.want) << c.name;
}

TEST(BotDecisionsTest, ShopBuysTheBestWeaponThenEquipsThenBoostersOnceNoWeaponIsLeftToSaveFor) {
  using K = ShopStep::Kind;
  struct Case {
    const char* name;
    // The owned flags and the equipped number use the same weapon index as the BuyWeapon and
    // EquipWeapon steps.
    ShopState s;  // money, owned, equipped, maxHP, maxStamina
    // A default ShopStep, written {}, means that there is nothing to do.
    ShopStep want;
  };
  // One step is chosen per call, from the state given. 999 buys nothing and 1000 buys weapon 1, so
  // a price equal to the money is affordable. 1900 is kept while weapons are still missing, even
  // though 900 buys a booster once all five are owned. Among boosters the lower maximum decides:
  // 150 health against 187.5 stamina gives booster 2, 300 against 150 gives booster 4. At 150
  // each, health is tried first, and 900 is too little for it, so booster 3 is bought.
  const Case cases[] = {
      {"nothing affordable", {999, {true, false, false, false, false}, 0, 150, 150}, {}},
      {"the axe at its exact price",
       {1000, {true, false, false, false, false}, 0, 150, 150},
       {K::BuyWeapon, 1}},
      {"the best affordable, not the cheapest",
       {3500, {true, true, false, false, false}, 1, 150, 150},
       {K::BuyWeapon, 3}},
      {"owned but not equipped",
       {0, {true, true, true, false, false}, 0, 150, 150},
       {K::EquipWeapon, 2}},
      {"money kept for the next weapon",
       {1900, {true, true, false, false, false}, 1, 150, 150},
       {}},
      {"health first when it is the lower maximum",
       {5000 + 2500, {true, true, true, true, true}, 4, 150, 187.5f},
       {K::BuyBooster, 2}},
      {"stamina when health is higher",
       {1300, {true, true, true, true, true}, 4, 300, 150},
       {K::BuyBooster, 4}},
      {"the other kind when the first is too dear",
       {900, {true, true, true, true, true}, 4, 150, 150},
       {K::BuyBooster, 3}},
      {"the biggest affordable of the kind",
       {2400, {true, true, true, true, true}, 4, 150, 150},
       {K::BuyBooster, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(NextShopStep(c.s), c.want) << c.name;
}

}  // namespace
}  // namespace rb
