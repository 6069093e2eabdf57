/*
 * Runs the sandbox unit ad network inside a test engine, where simulated time drives loading,
 * showing and closing. The fixture hands a network to the engine, loads adverts with a half-second
 * delay, and turns each event it hears into a string. A test then checks the exact order of those
 * strings together with what the ad screen shows. Loads and shows are answered in later frames and
 * not inside the call, so a test has to step frames or seconds before it looks at results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SandboxAdConfig.h"
#include "platform/ads/SandboxPlacementAdNetwork.h"
#include "platform/ads/SandboxUnitAdNetwork.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Events = std::vector<std::string>;

class SandboxUnitAdNetworkTest : public EngineTest {
 protected:
  // The engine takes ownership of the network, so the reference is taken before the move. A second
  // Install replaces the first network, and a reference returned earlier must not be used after
  // that.
  SandboxUnitAdNetwork& Install(SandboxNetworkConfig config = Config()) {
    auto network =
        std::make_unique<SandboxUnitAdNetwork>(engine().time(), screen(), std::move(config));
    SandboxUnitAdNetwork& ref = *network;
    engine().ads().SetNetworks(nullptr, std::move(network));
    return ref;
  }
  static SandboxNetworkConfig Config() {
    SandboxNetworkConfig config;
    config.defaults.loadDelay = 0.5;
    config.defaults.length = 2;
    config.defaults.rewardType = "coins";
    config.defaults.rewardAmount = 2.5;
    config.defaults.paidValue = 1500;
    return config;
  }
  // Loads a rewarded advert and records each of its events.
  std::unique_ptr<RewardedAd> LoadRewarded(SandboxUnitAdNetwork& network) {
    std::unique_ptr<RewardedAd> ad;
    // The callback writes to a local variable by reference, so it has to run before this helper
    // returns. Stepping one second covers the 0.5 s load delay. If no advert arrives, the null
    // pointer is returned before handlers are attached.
    network.LoadRewarded("unit", {}, [&](std::unique_ptr<RewardedAd> loaded, const LoadAdError*) {
      ad = std::move(loaded);
    });
    Seconds(1);
    if (!ad) return ad;
    ad->FullScreenContentOpened().Add([this] { events.push_back("opened"); });
    ad->ImpressionRecorded().Add([this] { events.push_back("impression"); });
    ad->Paid().Add([this](const AdValue& v) {
      events.push_back("paid:" + std::to_string(v.value) + v.currencyCode);
    });
    ad->Clicked().Add([this] { events.push_back("clicked"); });
    ad->FullScreenContentClosed().Add([this] { events.push_back("closed"); });
    ad->FullScreenContentFailed().Add(
        [this](const AdError& e) { events.push_back("failed:" + e.message()); });
    return ad;
  }
  std::function<void(const Reward&)> RecordReward() {
    return [this](const Reward& r) {
      // std::to_string turns 2.5 into "2.500000"; keeping three characters leaves "2.5". An amount
      // such as 10.5 would be cut to "10.".
      events.push_back("reward:" + r.type + ":" + std::to_string(r.amount).substr(0, 3));
    };
  }
  AdScreen& screen() { return engine().ads().screen(); }

  Events events;
};

TEST_F(SandboxUnitAdNetworkTest, RewardedAdvertWatchedToTheEndGrantsBeforeItCloses) {
  SandboxUnitAdNetwork& network = Install();
  std::unique_ptr<RewardedAd> ad = LoadRewarded(network);
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  ad->Show(RecordReward());
  EXPECT_TRUE(events.empty()) << "nothing is raised inside Show";
  ASSERT_NE(screen().Overlay(), nullptr);
  EXPECT_TRUE(screen().Overlay()->rewarded);
  EXPECT_FALSE(ad->CanShowAd());

  // One frame lets the queued opening events come out before the press, which is why "clicked"
  // follows "paid" in the expected list.
  Frames(1);
  screen().PressAdvert();
  // The advert is 2 s long, so 2.1 s takes it past its end, where the reward is granted and then
  // the overlay closes.
  Seconds(2.1);
  EXPECT_EQ(events, (Events{"opened", "impression", "paid:1500USD", "clicked", "reward:coins:2.5",
                            "closed"}));
  EXPECT_EQ(screen().Overlay(), nullptr);

  // An advert can be shown once. The second Show reports its refusal through the failed event a
  // frame later, and not by a return value.
  ad->Show(RecordReward());
  Frames(1);
  EXPECT_EQ(events.back(), "failed:The ad has already been shown.");
}

TEST_F(SandboxUnitAdNetworkTest, ClosedEarlyOrFailingAdvertGrantsNothing) {
  SandboxUnitAdNetwork& network = Install();
  std::unique_ptr<RewardedAd> ad = LoadRewarded(network);
  ad->Show(RecordReward());
  Seconds(1);
  // This is 1 s into a 2 s advert, so it closes without a "reward" entry. The further 2 s would
  // expose a grant that still arrived at the original end.
  screen().PressClose();
  Seconds(2);
  EXPECT_EQ(events, (Events{"opened", "impression", "paid:1500USD", "closed"}));

  Reset();
  // The list belongs to the fixture and still holds the first advert's entries, so it is emptied
  // before the second half.
  events.clear();
  SandboxNetworkConfig config = Config();
  // Only showing is set to fail. The load still succeeds, and the error appears as the sole event
  // after Show.
  config.defaults.show = SandboxShowOutcome::Fail;
  std::unique_ptr<RewardedAd> failing = LoadRewarded(Install(config));
  failing->Show(RecordReward());
  Seconds(3);
  EXPECT_EQ(events, Events{"failed:The ad failed to open (sandbox setting)."});
  EXPECT_EQ(screen().Overlay(), nullptr);
}

TEST_F(SandboxUnitAdNetworkTest, UnfilledLoadGivesAnErrorAndNoAdvert) {
  SandboxNetworkConfig config = Config();
  config.byId["empty"].fill = false;
  SandboxUnitAdNetwork& network = Install(config);
  bool answered = false;
  network.LoadInterstitial(
      "empty", {}, [&](std::unique_ptr<InterstitialAd> ad, const LoadAdError* error) {
        answered = true;
        EXPECT_FALSE(ad);
        // A failed ASSERT_NE returns from this lambda only, which is enough to keep the next line
        // from reading through a null pointer.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->ToString(), "Code: 3, Domain: sandbox, Message: No fill.");
      });
  // A refusal is delivered later too, just like a successful load, so nothing may have been
  // answered after a single frame.
  Frames(1);
  EXPECT_FALSE(answered);
  Seconds(1);
  EXPECT_TRUE(answered);
}

TEST_F(SandboxUnitAdNetworkTest, HandlerMayDestroyItsAdvertAndAdvertsMayOutliveTheNetwork) {
  SandboxUnitAdNetwork& network = Install();
  std::unique_ptr<InterstitialAd> ad;
  network.LoadInterstitial(
      "unit", {},
      [&](std::unique_ptr<InterstitialAd> loaded, const LoadAdError*) { ad = std::move(loaded); });
  Seconds(1);
  ASSERT_TRUE(ad);
  int closes = 0;
  // The first handler destroys the advert whose event is being raised. The second handler must
  // still be called, so the event cannot depend on the advert staying alive while it goes through
  // its handlers.
  ad->FullScreenContentClosed().Add([&] {
    closes++;
    ad.reset();  // the way a reload replaces the advert, inside its own event
  });
  ad->FullScreenContentClosed().Add([&] { closes++; });
  ad->Show();
  Seconds(3);
  EXPECT_EQ(closes, 2) << "every handler of the event runs";
  EXPECT_EQ(network.LiveAds(), 0u);

  std::unique_ptr<RewardedAd> survivor = LoadRewarded(network);
  // From here on `network` refers to a replaced object. The advert that outlived it must answer
  // that it cannot be shown, and Show must raise neither a reward nor a failure.
  Install();  // the old network goes first
  EXPECT_FALSE(survivor->CanShowAd());
  survivor->Show(RecordReward());
  Seconds(3);
  EXPECT_TRUE(events.empty());
}

TEST_F(SandboxUnitAdNetworkTest, BannersOfBothNetworksShareTheStrip) {
  SandboxUnitAdNetwork& network = Install();
  auto placement = std::make_unique<SandboxPlacementAdNetwork>(engine().time(), screen(), Config());
  SandboxPlacementAdNetwork& placementRef = *placement;
  // The test relies on null leaving the other slot's network in place, since `network` is used
  // again below.
  engine().ads().SetNetworks(std::move(placement), nullptr);
  placementRef.Initialize("game", false, nullptr);
  placementRef.SetBannerPosition(BannerPosition::BottomLeft);
  // The banner is shown from its own load callback, so it too appears only during the one-second
  // step below.
  placementRef.LoadBanner("Bar", {[&] { placementRef.ShowBanner("Bar", {}); }, nullptr});

  std::unique_ptr<BannerView> view =
      network.CreateBannerView("unit", AdSize::Banner(), AdPosition::BottomLeft);
  EXPECT_TRUE(screen().Banners().empty()) << "a view shows only once loaded";
  view->LoadAd({{"keyword"}});
  Seconds(1);
  ASSERT_EQ(screen().Banners().size(), 2u);
  EXPECT_TRUE(screen().ShowsBanner(AdSource::Placement));
  EXPECT_TRUE(screen().ShowsBanner(AdSource::Unit));
  for (const AdBanner& b : screen().Banners()) {
    EXPECT_EQ(b.anchor, ScreenAnchor::BottomLeft);
    EXPECT_EQ(b.width, 320);
    EXPECT_EQ(b.height, 50);
  }

  view->Destroy();
  EXPECT_FALSE(screen().ShowsBanner(AdSource::Unit));
  view->LoadAd({});
  Seconds(1);
  EXPECT_FALSE(screen().ShowsBanner(AdSource::Unit)) << "a destroyed view stays down";
}

}  // namespace
}  // namespace rb::test
