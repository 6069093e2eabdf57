/*
 * Drives the level's adverts with scripted networks that record what they are asked for and report
 * only what a test fires. A button on the hub sets the kind of reward and asks for a video; the
 * reward is paid when the test reports the video as completed. Full-screen adverts are counted by
 * the recorded show calls at pause, defeat, leaving and fixed points of game time.
 * LoadWithScriptedNetworks has to come before the other steps, because it installs the networks
 * ahead of the level and clears the calls made during loading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <tuple>

#include "ads/ADSControl.h"
#include "level/HealPlaceScript.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ui/Slider.h"
#include "support/LevelFixture.h"
#include "support/ScriptedAdNetworks.h"

namespace rb::test {
namespace {

const std::string kInterstitialShow = "Show(Android_Interstitial)";
const std::string kClosingVideoShow = "Show(Android_Rewarded)";
const std::string kLevelVideo = "rewardedVideo_Android";

class LevelAdvertsTest : public LevelFixture {
 protected:
  // The level with networks the test drives itself.
  void LoadWithScriptedNetworks(std::uint64_t seed = 0, bool switchedOff = false) {
    // Seed 0 keeps the engine the fixture already has. Any other seed builds a new one, which has
    // to happen before the networks are installed, as they go into the engine.
    if (seed) {
      EngineOptions o;
      o.seed = seed;
      Reset(o);
    }
    std::tie(placement, unit) = InstallScriptedAdNetworks(engine());
    LoadLevel();
    ASSERT_NE(ADSControl::instance, nullptr);
    Frames(5);  // no switch address is shipped: ads stay on
    ASSERT_FALSE(ADSControl::adsSwitchedOff);
    // Set after those frames, so a switched-off run still starts up like any other and differs
    // only from here on.
    ADSControl::adsSwitchedOff = switchedOff;
    placement->ClearCalls();
  }
  void WatchLevelVideo() {
    // Stands for the network's report that the video was seen to its end; this is the moment a
    // reward is granted.
    placement->FireShowComplete(kLevelVideo, PlacementShowCompletionState::Completed);
  }

  ScriptedPlacementAdNetwork* placement = nullptr;
  ScriptedUnitAdNetwork* unit = nullptr;
};

TEST_F(LevelAdvertsTest, HealButtonConsumesThePlaceEvenWithoutAVideo) {
  LoadWithScriptedNetworks();
  GameObject& place = *scene().FindByPath("HealPlace");
  Player().m_CurrentHealPlace = place.GetComponent<HealPlaceScript>();
  Hub().OpenHealWindow();
  Player().m_HP = 40;
  Hub().WatchHealRewardVideo();
  // Kind 0 is the heal, 1 the chest money.
  EXPECT_EQ(Hub().rewardKind, 0);
  EXPECT_EQ(Player().m_CurrentHealPlace, nullptr);
  EXPECT_FALSE(Active("Canvas/HealWindow"));
  EXPECT_EQ(placement->Count("Show(" + kLevelVideo + ")"), 1);
  Frames(1);
  EXPECT_EQ(scene().FindByPath("HealPlace"), nullptr);
  EXPECT_FLOAT_EQ(Player().m_HP, 40);  // nothing granted until a video is watched
  // A skipped video reports back too, but must grant nothing.
  placement->FireShowComplete(kLevelVideo, PlacementShowCompletionState::Skipped);
  EXPECT_FLOAT_EQ(Player().m_HP, 40);
  Hub().WatchHealRewardVideo();  // no heal place any more: only the video
  WatchLevelVideo();
  // From 40 straight to the full 150, which puts the slider at 1.
  EXPECT_FLOAT_EQ(Player().m_HP, 150);
  EXPECT_FLOAT_EQ(Hub().hpSlider->value(), 1);
  // A later video with the kind still at heal heals again, also at full health.
  Hub().hpSlider->SetValue(0.5f);
  Hub().WatchDoubleRewardVideo();
  // The kind is read when the video completes, not when it was asked for. That is why this heals
  // although the video was requested for double money.
  Hub().rewardKind = 0;  // granted after the kind changed back
  WatchLevelVideo();
  EXPECT_FLOAT_EQ(Hub().hpSlider->value(), 1);
}

TEST_F(LevelAdvertsTest, ChestVideoAddsOneOfFourAmountsOncePerCallback) {
  std::set<int> seen;
  // Each seed gives its own draw. Twelve of them must show at least three of the four amounts, so
  // a draw stuck on one or two values fails.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    LoadWithScriptedNetworks(seed);
    Hub().WatchСhestRewardVideo();  // no chest here: only the video
    EXPECT_EQ(Hub().rewardKind, 1);
    Player().m_LevelMoney = 10;
    WatchLevelVideo();
    int added = Player().m_LevelMoney - 10;
    EXPECT_TRUE(added == 200 || added == 250 || added == 300 || added == 400) << added;
    EXPECT_EQ(Hub().moneyText->text(), std::to_string(Player().m_LevelMoney));
    EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 0);  // saved only by a victory
    seen.insert(added);
  }
  EXPECT_GE(seen.size(), 3u);
}

TEST_F(LevelAdvertsTest, DoubleRewardCreditsTheLevelMoneyASecondTime) {
  LoadWithScriptedNetworks();
  Player().m_LevelMoney = 120;
  Hub().enemiesNumber = 0;
  // Setting the count to 0 does nothing by itself; this call sees it and starts the victory.
  Hub().checkEnemiesNumber();
  Seconds(7.1);
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 120);
  Hub().WatchDoubleRewardVideo();
  WatchLevelVideo();
  // The video pays the level's 120 again: 120 + 120 = 240, both on the window and in the saved
  // total.
  EXPECT_EQ(Hub().victoryMoneyText->text(), "240$");
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 240);
  EXPECT_FALSE(Active("Canvas/VictoryWindow/DoubleRewardButton"));
  Seconds(20);
  EXPECT_EQ(placement->Count(kClosingVideoShow), 1);  // the closing video before the menu
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(LevelAdvertsTest, ALevelStartedAsTheFirstSceneShowsNoBanner) {
  // The fixture level is the run's first scene, its ad service with it (as with --scene 1).
  std::tie(placement, unit) = InstallScriptedAdNetworks(engine());
  LoadLevel();
  Frames(5);
  ASSERT_NE(ADSControl::instance, nullptr);
  EXPECT_EQ(ADSControl::instance->bannerHidden, 1);
  EXPECT_EQ(unit->LiveBannerViews(), 0);
  // Even a banner that finishes loading now stays unshown, because the service already holds it
  // hidden.
  placement->FireBannerLoaded();
  EXPECT_EQ(placement->Count("ShowBanner(Banner_Android)"), 0);
}

TEST_F(LevelAdvertsTest, VictoryAndDoubleRewardNearTheIntLimitStayAtTheTop) {
  LoadWithScriptedNetworks();
  engine().settings().SetInt(keys::kAllMoney, INT_MAX - 100);
  // The two amounts together are far above INT_MAX, so a plain int sum would overflow. The total
  // must stop at INT_MAX, both at the victory and when the video pays a second time.
  Player().m_LevelMoney = INT_MAX - 10;
  Hub().enemiesNumber = 0;
  Hub().checkEnemiesNumber();
  Seconds(7.1);
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), INT_MAX);
  Hub().WatchDoubleRewardVideo();
  WatchLevelVideo();
  EXPECT_EQ(Hub().victoryMoneyText->text(), std::to_string(INT_MAX) + "$");
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), INT_MAX);
}

TEST_F(LevelAdvertsTest, PeriodicInterstitialAtNinetyThenEveryThreeHundredOnGameTime) {
  LoadWithScriptedNetworks();
  // The controller started in the load's first frame; five more frames ran since.
  Seconds(90 - 6.0 / 60 - 0.05);
  // Six frames are 0.1 s, so the wait of 89.85 s brings the controller's clock to 89.95, just
  // before the first advert. The next 0.1 s crosses 90.
  EXPECT_EQ(placement->Count(kInterstitialShow), 0);
  Seconds(0.1);
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);
  engine().time().SetTimeScale(0);
  Seconds(400);  // paused time does not count
  engine().time().SetTimeScale(1);
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);
  // The second advert is due at 90 + 300 = 390 s. The clock stood at 90.05, so this reaches 389.95
  // and the last 0.1 s goes past the mark.
  Seconds(299.9);
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);
  Seconds(0.1);
  EXPECT_EQ(placement->Count(kInterstitialShow), 2);
}

TEST_F(LevelAdvertsTest, InterstitialsAtContinueLeaveAndDefeat) {
  LoadWithScriptedNetworks();
  Hub().Pause();
  Hub().ContinueGame();
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);
  Player().m_HP = 1;
  // A hit of 5 against 1 health is the defeat; its advert is the second one, after that of
  // ContinueGame.
  Player().GotHit(5);
  Seconds(22.1);
  EXPECT_EQ(placement->Count(kInterstitialShow), 2);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(LevelAdvertsTest, SwitchedOffLevelsAskForNoFullScreenAdvert) {
  LoadWithScriptedNetworks(0, true);
  // Long enough to pass the 90 s mark at which the periodic advert would have been asked for.
  Seconds(91);
  Hub().Pause();
  Hub().ContinueGame();
  Hub().enemiesNumber = 0;
  Hub().checkEnemiesNumber();
  // Covers the 7.1 s up to the victory window and the 20 s after it until the menu, where the
  // closing video would have been shown.
  Seconds(27.1);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_EQ(placement->Count(kInterstitialShow), 0);
  EXPECT_EQ(placement->Count(kClosingVideoShow), 0);
}

TEST_F(LevelAdvertsTest, GoToMenuAsksForAnInterstitialThenTheBanner) {
  LoadWithScriptedNetworks();
  unit->ClearCalls();
  Hub().GoToMenu();
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);
  // No placement banner is loaded, so the banner comes from the unit network.
  int bannerLoads = 0;
  // Calls are matched by how they begin, so whatever follows the banner's name does not matter;
  // each match adds 1.
  for (const std::string& call : unit->Calls()) bannerLoads += call.rfind("BannerView.LoadAd(sandbox-banner", 0) == 0;
  EXPECT_EQ(bannerLoads, 1);
}

}  // namespace
}  // namespace rb::test
