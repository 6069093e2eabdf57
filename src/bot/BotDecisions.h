#pragma once

#include <array>
#include <optional>
#include <vector>

#include "menu/ShopPrices.h"
#include "platform/math/Math.h"

namespace rb {

// The bot's choices that depend on nothing but numbers: kept apart from the scene so they can
// be tested as tables.

/// Stick deflection (x = "Horizontal1", y = "Vertical1") that moves the player along `direction`
/// (world space, only its ground-plane part counts) when the camera's forward and right are as
/// given. The input turns the stick into v * flat(forward) + h * right, so this solves that for
/// (h, v) and scales the result so its larger component is 1. Zero when the direction is
/// (nearly) zero or the camera gives no usable ground-plane frame.
Vec2 StickFromCamera(Vec3 cameraForward, Vec3 cameraRight, Vec3 direction);

/// Signed angle in degrees about +Y from `from` to `to` on the ground plane; positive turns +Z
/// toward +X (the world's positive yaw). 0 when either is (nearly) vertical.
float YawBetween(Vec3 from, Vec3 to);

/// Which swing to ask for.
enum class Swing { None, Light, Heavy };

/// What the swing choice looks at.
struct SwingSituation {
  float stamina = 0;
  float maxStamina = 0;
  bool swinging = false;      ///< a swing is still running (requests would be refused)
  bool hurt = false;          ///< a hit reaction is running (requests would be refused)
  bool inReach = false;       ///< the target is in front, close enough for the weapon
  bool threatClose = false;   ///< a fighter that can strike is about to reach the player
  bool targetFacing = false;  ///< the target looks at the player and can strike back
};

/// Light swings deal the same damage for half the stamina, so they are the rule. The heavy one
/// lands 0.2 s sooner and shields the player 0.8 s longer: worth it only as an opener against a
/// target in reach that faces the player, while stamina is plentiful. A swing also shields (blows
/// during it are lost), so one is started whenever a striker is close, even out of reach. None
/// when nothing would be accepted or nothing calls for it.
Swing ChooseSwing(const SwingSituation& s);

/// Stamina under which the bot stops swinging and backs off until it has recovered.
float RecoverBelow(float maxStamina);

/// An enemy as the target choice sees it.
struct EnemyView {
  float pathDistance = 0;      ///< metres along the navmesh from the player; < 0 unreachable
  bool guardsCaptive = false;  ///< guards a captive that is still held
  bool facingPlayer = false;   ///< fighter that sees the player (it will fight back)
  bool fighter = false;
};

/// Index of the enemy to go for, or nullopt when there is none. A level is won when every enemy
/// is dead or every captive freed, so when freeing the captives takes fewer kills than clearing
/// the level (`captivesHeld` > 0 and `guardKills` < the number of enemies) only guards count.
/// Among those, the nearest by path, with fighters that face the player first when they are
/// close (they will strike anyway) and unreachable enemies last.
std::optional<std::size_t> ChooseTarget(const std::vector<EnemyView>& enemies, int captivesHeld,
                                        int guardKills);

/// What the shop choice looks at: the balance, the weapons owned by code (0 bat, always owned,
/// to 4 katana), the one equipped and the two saved maxima.
struct ShopState {
  int money = 0;
  std::array<bool, 5> owned{true, false, false, false, false};
  int equipped = 0;
  float maxHP = 0;
  float maxStamina = 0;
};

/// The next thing to do in the shops.
struct ShopStep {
  enum class Kind { Done, BuyWeapon, EquipWeapon, BuyBooster };
  Kind kind = Kind::Done;
  int index = 0;  ///< weapon code, or booster row (0..2 health 25/50/100 %, 3..5 stamina)
  bool operator==(const ShopStep&) const = default;
};

using shop::kBoosterPrices;
using shop::kWeaponPrices;

/// Damage decides fights (a katana kills at once, a bat needs five blows), so the best
/// affordable weapon comes first and the best owned one is equipped. Boosters take only what is
/// left above the price of the next weapon, so saving for it never stops (in effect: once the
/// katana is owned); the lower of the two maxima is raised, by the biggest booster affordable.
ShopStep NextShopStep(const ShopState& s);

}  // namespace rb
