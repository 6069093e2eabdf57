#include "bot/BotDecisions.h"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {

// Below this a ground-plane vector has no direction worth steering by.
constexpr float kTiny = 1e-4f;
// A fighter closer than this that faces the player is dealt with first: turning away to chase
// another target would take its blows in the back.
constexpr float kThreatRange = 3.0f;
// The heavy swing only opens a fight while stamina is at least this share of the maximum, so
// enough is left for the light swings that follow.
constexpr float kHeavyShare = 0.8f;
constexpr float kLightCost = 20;
constexpr float kHeavyNeeds = 35;

Vec2 Flat(Vec3 v) { return Vec2(v.x, v.z); }

}  // namespace

Vec2 StickFromCamera(Vec3 cameraForward, Vec3 cameraRight, Vec3 direction) {
  Vec2 f = Flat(cameraForward);
  const Vec2 r = Flat(cameraRight);
  const Vec2 d = Flat(direction);
  if (glm::length(d) < kTiny) return Vec2(0);
  // The input flattens and normalises the forward; a camera looking straight down gives none.
  const float fl = glm::length(f);
  f = fl < 1e-5f ? Vec2(0) : f / fl;
  // d = v * f + h * r: Cramer's rule on the 2 x 2 system.
  const float det = f.x * r.y - f.y * r.x;
  if (std::abs(det) < kTiny) {
    // Only one usable axis (forward lost): push along whichever remains.
    const float rl = glm::dot(r, r);
    if (rl < kTiny) return Vec2(0);
    const float h = glm::dot(d, r) / rl;
    return Vec2(std::clamp(h / std::max(std::abs(h), kTiny), -1.0f, 1.0f), 0);
  }
  const float v = (d.x * r.y - d.y * r.x) / det;
  const float h = (f.x * d.y - f.y * d.x) / det;
  const float biggest = std::max(std::abs(h), std::abs(v));
  return Vec2(h, v) / biggest;
}

float YawBetween(Vec3 from, Vec3 to) {
  const Vec2 a = Flat(from), b = Flat(to);
  if (glm::length(a) < kTiny || glm::length(b) < kTiny) return 0;
  // (x, z) with +Z toward +X positive: cross's y is z_a x_b - x_a z_b.
  const float cross = a.y * b.x - a.x * b.y;
  const float dot = a.x * b.x + a.y * b.y;
  return glm::degrees(std::atan2(cross, dot));
}

Swing ChooseSwing(const SwingSituation& s) {
  if (s.swinging || s.hurt || !(s.inReach || s.threatClose)) return Swing::None;
  if (s.inReach && s.targetFacing && s.stamina >= kHeavyNeeds &&
      s.stamina >= kHeavyShare * s.maxStamina)
    return Swing::Heavy;
  return s.stamina >= kLightCost ? Swing::Light : Swing::None;
}

float RecoverBelow(float maxStamina) { return std::min(kLightCost * 2, maxStamina * 0.5f); }

std::optional<std::size_t> ChooseTarget(const std::vector<EnemyView>& enemies, int captivesHeld,
                                        int guardKills) {
  const bool guardsOnly =
      captivesHeld > 0 && guardKills > 0 && guardKills < static_cast<int>(enemies.size());
  std::optional<std::size_t> best;
  float bestScore = 0;
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const EnemyView& e = enemies[i];
    const bool threat =
        e.fighter && e.facingPlayer && e.pathDistance >= 0 && e.pathDistance < kThreatRange;
    if (guardsOnly && !e.guardsCaptive && !threat) continue;
    float score = e.pathDistance < 0 ? 1e6f : e.pathDistance;
    if (threat) score -= 1e3f;
    if (!best || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

ShopStep NextShopStep(const ShopState& s) {
  int bestOwned = 0;
  for (int w = 0; w < 5; ++w)
    if (s.owned[static_cast<std::size_t>(w)]) bestOwned = w;
  for (int w = 4; w > bestOwned; --w)
    if (kWeaponPrices[static_cast<std::size_t>(w)] <= s.money)
      return {ShopStep::Kind::BuyWeapon, w};
  if (s.equipped != bestOwned) return {ShopStep::Kind::EquipWeapon, bestOwned};
  const int reserve = bestOwned < 4 ? kWeaponPrices[static_cast<std::size_t>(bestOwned + 1)] : 0;
  const int spendable = s.money - reserve;
  const int firstRow = s.maxHP <= s.maxStamina ? 0 : 3;
  for (int pass = 0; pass < 2; ++pass) {
    const int base = pass == 0 ? firstRow : 3 - firstRow;
    for (int row = base + 2; row >= base; --row)
      if (kBoosterPrices[static_cast<std::size_t>(row)] <= spendable)
        return {ShopStep::Kind::BuyBooster, row};
  }
  return {};
}

}  // namespace rb
