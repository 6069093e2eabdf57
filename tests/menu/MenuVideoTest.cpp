/*
 * Checks what the menu pays for a rewarded video and when the balance is saved. The test plays the
 * network's part: WatchCommercial asks for the show, then a Fire call delivers the outcome. A
 * grant goes through the menu's money field and reaches the store at once.
 */
#include <gtest/gtest.h>

#include <climits>

#include "menu/MenuFixture.h"
#include "support/StoreSeeding.h"

namespace rb::test {
namespace {

const std::string kMenuVideo = "rewardedVideo2_Android";

class MenuVideoTest : public MenuFixture {
 protected:
  void Open(int money) {
    LoadMenu([&](SettingsStore& s) {
      SeedFirstRun(s);
      s.SetInt(keys::kAllMoney, money);
    });
    // Drops the load the menu made on starting, so a Load counted later is a reload after a show.
    placement->ClearCalls();
  }
};

TEST_F(MenuVideoTest, CompletedVideoAddsTwoHundredFiftyAndSavesAtOnce) {
  Open(100);
  Menu().WatchCommercial();
  EXPECT_EQ(placement->Count("Show(" + kMenuVideo + ")"), 1);
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Completed);
  EXPECT_EQ(Menu().money, 350);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 350);
  EXPECT_TRUE(logLines().Contains("Brisko Ads Rewarded Ad Completed"));
  EXPECT_EQ(placement->Count("Load(" + kMenuVideo + ")"), 1);  // reloaded for the next one
  Menu().WatchCommercial();
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Completed);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 600);
}

TEST_F(MenuVideoTest, VideoNearTheIntLimitKeepsTheBalanceAtTheTop) {
  // This is 47 below INT_MAX, so adding 250 would overflow a signed int, which is undefined in
  // C++. The sum has to be capped instead.
  Open(2147483600);
  Menu().WatchCommercial();
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Completed);
  EXPECT_EQ(Menu().money, INT_MAX);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), INT_MAX);
}

TEST_F(MenuVideoTest, SkippedOrForeignVideoGrantsNothing) {
  Open(100);
  Menu().WatchCommercial();
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Skipped);
  Menu().WatchCommercial();
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Unknown);
  // A completed show counts only for the menu's own placement, so another id handed straight to
  // its listener pays nothing.
  Menu().rewardedVideo().OnPlacementShowComplete("rewardedVideo_Android",
                                                 PlacementShowCompletionState::Completed);
  EXPECT_EQ(Menu().money, 100);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 100);
  EXPECT_EQ(placement->Count("Load(" + kMenuVideo + ")"), 0);
}

TEST_F(MenuVideoTest, GrantCarriesAnUnsavedBoosterDeduction) {
  Open(5000);
  Menu().BuyHPBooster25();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 5000);
  Menu().WatchCommercial();
  placement->FireShowComplete(kMenuVideo, PlacementShowCompletionState::Completed);
  // 5000 less 1000 for the booster plus 250 gives 4250. Adding the grant to the stored 5000 would
  // refund the booster.
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 4250);
}

TEST_F(MenuVideoTest, UnitNetworkFallbackGrantsOnItsReward) {
  Open(0);
  ScriptedRewardedAd* ad = unit->FireRewardedLoaded();
  ASSERT_NE(ad, nullptr);
  Menu().WatchCommercial();
  // The failed show makes the menu turn to the other network, whose advert was loaded beforehand.
  placement->FireShowFailure(kMenuVideo, PlacementShowError::NotReady, "not ready");
  ASSERT_EQ(unit->Count("Rewarded.Show(sandbox-rewarded-menu)"), 1);
  // The reward amount is 1, yet 250 is paid: the menu's own sum applies, not the network's.
  ad->FireReward(Reward{"coins", 1});
  EXPECT_EQ(Menu().money, 250);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 250);
}

}  // namespace
}  // namespace rb::test
