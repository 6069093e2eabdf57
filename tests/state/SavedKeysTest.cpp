/*
 * Pins down how saved integers are interpreted: which levels are open, which codes mean muted or
 * swipe control, and which purchase key belongs to each weapon.
 */
#include <gtest/gtest.h>

#include "state/SavedKeys.h"

namespace rb {
namespace {

TEST(SavedKeysTest, LevelUnlocking) {
  struct Case {
    int completed;
    bool playable[kLevelCount];  // levels 1..5
  };
  // A level is open once the one before it is completed: 2 completed opens levels 1 to 3.
  // Completing the fifth opens nothing beyond what 4 did.
  const Case cases[] = {
      {0, {true, false, false, false, false}},
      {2, {true, true, true, false, false}},
      {4, {true, true, true, true, true}},
      {5, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (int level = 1; level <= kLevelCount; ++level) {
      EXPECT_EQ(IsLevelPlayable(level, c.completed), c.playable[level - 1])
          << "level " << level << " completed " << c.completed;
    }
    EXPECT_FALSE(IsLevelPlayable(0, c.completed));
    EXPECT_FALSE(IsLevelPlayable(kLevelCount + 1, c.completed));
  }
}

// Neighbouring values such as 2 and -1 must not be treated as true.
TEST(SavedKeysTest, OnlyExactCodesCount) {
  EXPECT_TRUE(IsMuted(1));
  EXPECT_FALSE(IsMuted(0));
  EXPECT_FALSE(IsMuted(2));
  EXPECT_FALSE(IsMuted(-1));

  EXPECT_TRUE(IsSwipeControl(0));
  EXPECT_FALSE(IsSwipeControl(1));
  EXPECT_FALSE(IsSwipeControl(2));
  EXPECT_FALSE(IsSwipeControl(-1));
}

// Weapon codes index the key array directly, so the two must be reordered together.
TEST(SavedKeysTest, PurchaseFlagFollowsWeaponCode) {
  EXPECT_TRUE(kWeaponPurchaseKeys[kBat].empty());
  EXPECT_EQ(kWeaponPurchaseKeys[kAxe], "AxeBought");
  EXPECT_EQ(kWeaponPurchaseKeys[kMachete], "MacheteBought");
  EXPECT_EQ(kWeaponPurchaseKeys[kHammer], "HammerBought");
  EXPECT_EQ(kWeaponPurchaseKeys[kKatana], "KatanaBought");
}

}  // namespace
}  // namespace rb
