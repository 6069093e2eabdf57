/*
 * Drives RewardedVideoFlow through VideoOwner, a small component that lends it a placement id, an
 * ad unit id, a retry counter and a grant step. A show goes to the placement network first and
 * falls back to the unit network's video if that fails; the reward is granted for a completed
 * placement show or for the unit network's reward event. Tests create the owner first, because its
 * Awake starts the loads that the Fire calls then answer. The last test replaces the scripted
 * networks with the engine's own and lets time pass on the advert screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ads/ADSControl.h"
#include "ads/RewardedVideoFlow.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"
#include "support/ScriptedAdNetworks.h"

namespace rb::test {
namespace {

using Lines = std::vector<std::string>;

// VideoOwner's static id is initialised from this constant, so it has to stay above that
// definition: within one file such objects are initialised in order.
const std::string kPlacement = "rewardedVideo_Android";
const std::string kUnit = "sandbox-rewarded-level";

// An owner as the level controller is one: its own placement, ad unit and counter, a grant
// step, and the loads at its scene start.
class VideoOwner : public Component {
 public:
  static std::string rewardedPlacementId;
  std::string rewardedAdUnitId = kUnit;
  int rewardedLoadAttempts = 0;
  int grants = 0;
  std::function<void()> onGrant;
  // Declared after the fields it is given, so they are ready when it is built and still alive
  // while it is destroyed. The tests read rewardedLoadAttempts on the owner to see the flow's
  // count.
  RewardedVideoFlow flow{*this, rewardedPlacementId, rewardedAdUnitId, rewardedLoadAttempts,
                         [this] {
                           // Counted before the hook runs, so a hook already sees the new total.
                           grants++;
                           if (onGrant) onGrant();
                         }};

  void Awake() override {
    flow.LoadPlacementRewardedAd();
    flow.LoadRewardedAd();
  }
};
std::string VideoOwner::rewardedPlacementId = kPlacement;

class RewardedVideoFlowTest : public EngineTest {
 protected:
  RewardedVideoFlowTest() {
    ADSControl::ResetStatics();
    std::tie(placement, unit) = InstallScriptedAdNetworks(engine());
  }
  ~RewardedVideoFlowTest() override {
    ShutDown();
    ADSControl::ResetStatics();
  }

  VideoOwner& AddOwner() {
    // Awake has run by the time this returns: both loads are out and can be answered without
    // running a frame.
    VideoOwner& owner = scene().CreateObject("Canvas").AddComponent<VideoOwner>();
    // Keeps the last log line at the moment of the grant, which lets a test prove that the line
    // was written before the reward was given.
    owner.onGrant = [this] {
      lastLineAtGrant = logLines().Lines().empty() ? "" : logLines().Lines().back().text;
    };
    return owner;
  }
  // An owner whose unit video has loaded.
  VideoOwner& OwnerWithUnitVideo() {
    VideoOwner& owner = AddOwner();
    EXPECT_NE(unit->FireRewardedLoaded(), nullptr);
    return owner;
  }
  ::testing::AssertionResult LoggedInOrder(const Lines& expected) {
    return test::LoggedInOrder(logLines(), expected);
  }
  // Counts lines that match in both text and Error level, so the right words at a lower level do
  // not count.
  int Errors(const std::string& text) {
    int n = 0;
    for (const auto& line : logLines().Lines())
      n += line.text == text && line.level == LogLevel::Error;
    return n;
  }

  ScriptedPlacementAdNetwork* placement = nullptr;
  ScriptedUnitAdNetwork* unit = nullptr;
  std::string lastLineAtGrant;
};

TEST_F(RewardedVideoFlowTest, StartUpLoadsOneVideoOfEachNetwork) {
  AddOwner();
  EXPECT_EQ(placement->Calls(), Lines{"Load(" + kPlacement + ")"});
  EXPECT_EQ(unit->Calls(), Lines{"LoadRewarded(" + kUnit + ", [])"});
  EXPECT_TRUE(LoggedInOrder({"Loading Ad: " + kPlacement, "Loading the rewarded ad."}));
  EXPECT_EQ(placement->Count("Initialize(5000000, false)"), 0)
      << "owners never initialise a network";
}

// Starting or clicking the video earns nothing; only its completion does, and it also sends the
// next load.
TEST_F(RewardedVideoFlowTest, CompletedPlacementVideoGrantsOnceThenReloadsSilently) {
  VideoOwner& owner = AddOwner();
  placement->FireLoaded(kPlacement);
  owner.flow.ShowRewardAd();
  EXPECT_EQ(placement->Count("Show(" + kPlacement + ")"), 1);
  placement->FireShowStart(kPlacement);
  placement->FireShowClick(kPlacement);
  EXPECT_EQ(owner.grants, 0);
  placement->FireShowComplete(kPlacement, PlacementShowCompletionState::Completed);
  EXPECT_EQ(owner.grants, 1);
  EXPECT_EQ(lastLineAtGrant, "Brisko Ads Rewarded Ad Completed");
  EXPECT_EQ(placement->Count("Load(" + kPlacement + ")"), 2);
  // The reload after a grant goes to the network without the usual line, unlike a retry after a
  // failed load, which writes it.
  EXPECT_EQ(logLines().Count("Loading Ad: " + kPlacement), 1) << "the reload writes no line";
}

TEST_F(RewardedVideoFlowTest, AnythingButACompletedShowOfItsPlacementGrantsNothing) {
  VideoOwner& owner = AddOwner();
  for (auto state :
       {PlacementShowCompletionState::Skipped, PlacementShowCompletionState::Unknown}) {
    owner.flow.ShowRewardAd();
    placement->FireShowComplete(kPlacement, state);
  }
  // Calls the listener directly with another placement's id. The flow has to compare the id, or
  // someone else's completed video would pay out here.
  owner.flow.OnPlacementShowComplete("Android_Rewarded", PlacementShowCompletionState::Completed);
  EXPECT_EQ(owner.grants, 0);
  EXPECT_EQ(placement->Count("Load(" + kPlacement + ")"), 1) << "no reload either";
  EXPECT_EQ(logLines().Count("Brisko Ads Rewarded Ad Completed"), 0);
}

TEST_F(RewardedVideoFlowTest, FailedPlacementShowFallsBackToTheUnitVideo) {
  VideoOwner& owner = OwnerWithUnitVideo();
  EXPECT_TRUE(
      LoggedInOrder({"Rewarded ad loaded with response : ResponseId: scripted-response, Adapter: "
                     "ScriptedAdapter"}));
  owner.flow.ShowRewardAd();
  // The reason for the failure does not have to match anything; the failed show itself starts the
  // unit video.
  placement->FireShowFailure(kPlacement, PlacementShowError::NotReady, "skipped earlier");
  EXPECT_EQ(unit->Count("Rewarded.Show(" + kUnit + ")"), 1);

  ScriptedRewardedAd* ad = unit->LiveRewarded();
  ad->FireOpened();
  ad->FireImpression();
  ad->FirePaid({1500, "USD"});
  ad->FireClicked();
  ASSERT_TRUE(ad->FireReward({"coins", 2.5}));
  EXPECT_EQ(owner.grants, 1);
  EXPECT_EQ(lastLineAtGrant, "Rewarded ad rewarded the user. Type: coins, amount: 2.5.");
  // The video is still on screen when the reward arrives, so the next load waits until it has
  // closed.
  EXPECT_EQ(unit->PendingRewardedLoads(), 0u) << "no reload on the reward itself";

  ad->FireClosed();
  EXPECT_EQ(owner.grants, 1);
  // Two lines report the closing and differ only in "ad" and "Ad"; both are expected.
  EXPECT_TRUE(
      LoggedInOrder({"Rewarded ad full screen content opened.",
                     "Rewarded ad recorded an impression.", "Rewarded ad paid 1500 USD.",
                     "Rewarded ad was clicked.", "Rewarded ad full screen content closed.",
                     "Rewarded Ad full screen content closed.", "Loading the rewarded ad."}));
  EXPECT_EQ(unit->Count("Rewarded.Destroy(" + kUnit + ")"), 1);
  EXPECT_EQ(unit->PendingRewardedLoads(), 1u);
  // Empty until the new load is answered, so the advert that was closed cannot be shown a second
  // time.
  EXPECT_EQ(owner.flow.rewardedAd(), nullptr);
}

TEST_F(RewardedVideoFlowTest, UnitVideoThatFailsToOpenLogsTwiceAndReloads) {
  VideoOwner& owner = OwnerWithUnitVideo();
  // Goes straight to the unit network, with no placement show before it.
  owner.flow.ShowUnitRewardedAd();
  unit->LiveRewarded()->FireFailed(AdError(2, "d", "no screen"));
  EXPECT_EQ(Errors("Rewarded ad failed to open full screen content with error : Code: 2, Domain: "
                   "d, Message: no screen"),
            2);
  EXPECT_EQ(unit->PendingRewardedLoads(), 1u);
  EXPECT_EQ(owner.grants, 0);
}

// Covers two ways of not being ready: no unit video loaded at all, and one that is loaded but
// reports that it cannot be shown.
TEST_F(RewardedVideoFlowTest, NeitherNetworkReadyShowsAndGrantsNothing) {
  VideoOwner& owner = AddOwner();
  owner.flow.ShowRewardAd();
  placement->FireShowFailure(kPlacement, PlacementShowError::NotReady, "none");
  EXPECT_EQ(unit->Count("Rewarded.Show(" + kUnit + ")"), 0);

  ScriptedRewardedAd* ad = unit->FireRewardedLoaded();
  ad->canShow = false;
  owner.flow.ShowRewardAd();
  placement->FireShowFailure(kPlacement, PlacementShowError::NotReady, "none");
  EXPECT_EQ(unit->Count("Rewarded.Show(" + kUnit + ")"), 0);
  EXPECT_EQ(owner.grants, 0);
}

TEST_F(RewardedVideoFlowTest, UnitLoadErrorIsLoggedAndNotRetried) {
  AddOwner();
  const LoadAdError error(3, "d", "No fill.");
  unit->FireRewardedLoadFailed(&error);
  EXPECT_EQ(
      Errors("Rewarded ad failed to load an ad with error : Code: 3, Domain: d, Message: No fill."),
      1);
  Seconds(70);
  EXPECT_EQ(unit->Count("LoadRewarded(" + kUnit + ", [])"), 1);

  // The first owner's load has been answered and is not repeated, so a second owner supplies a new
  // one to fail.
  VideoOwner& other = AddOwner();
  // Without an error object the line simply ends after "error : ", and nothing may be
  // dereferenced.
  unit->FireRewardedLoadFailed(nullptr);
  EXPECT_EQ(Errors("Rewarded ad failed to load an ad with error : "), 1);
  EXPECT_EQ(other.flow.rewardedAd(), nullptr);
}

// Uses the same steps as the ad service: 2 seconds, doubling up to 64, with the count kept in the
// owner.
TEST_F(RewardedVideoFlowTest, FailedPlacementLoadsRetryWithDoublingDelaysUpToAMinute) {
  VideoOwner& owner = AddOwner();
  auto loads = [&] { return placement->Count("Load(" + kPlacement + ")"); };
  int expected = 1;
  for (double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(placement->FireLoadFailed(kPlacement, PlacementLoadError::NoFill, "none"));
    Seconds(delay - 0.1);
    EXPECT_EQ(loads(), expected);
    Seconds(0.2);
    EXPECT_EQ(loads(), ++expected);
  }
  EXPECT_EQ(owner.rewardedLoadAttempts, 7);
  // Eight lines: the load at the start and one for each of the seven retries.
  EXPECT_EQ(logLines().Count("Loading Ad: " + kPlacement), expected) << "retries are loads by name";

  ASSERT_TRUE(placement->FireLoaded(kPlacement));
  EXPECT_EQ(owner.rewardedLoadAttempts, 0);
  owner.flow.LoadPlacementRewardedAd();
  placement->FireLoadFailed(kPlacement, PlacementLoadError::NoFill, "none");
  Seconds(2.1);
  // One load from the direct call and one from the retry, which is back at 2 seconds because the
  // success set the counter to 0.
  EXPECT_EQ(loads(), expected + 2);

  // Another placement's failure, reaching this listener, changes nothing.
  placement->Load("Android_Rewarded", &owner.flow);
  placement->FireLoadFailed("Android_Rewarded", PlacementLoadError::NoFill, "none");
  EXPECT_EQ(owner.rewardedLoadAttempts, 1);
  Seconds(70);
  EXPECT_EQ(placement->Count("Load(Android_Rewarded)"), 1);
}

// Leaves a show, a scheduled retry and a unit load open when the owner is destroyed. None of them
// may reach the flow afterwards.
TEST_F(RewardedVideoFlowTest, NothingOutlivesTheOwner) {
  VideoOwner& owner = AddOwner();
  owner.flow.ShowRewardAd();
  placement->FireLoadFailed(kPlacement, PlacementLoadError::NoFill, "none");
  scene().Destroy(&owner.gameObject());
  Frames(1);
  // Longer than the 2 seconds after which the first retry would have come.
  Seconds(3);
  EXPECT_EQ(placement->Count("Load(" + kPlacement + ")"), 1)
      << "the scheduled retry died with the owner";
  // True shows that the network still had a show to complete, so the missing log line below means
  // that the answer found no flow.
  EXPECT_TRUE(placement->FireShowComplete(kPlacement, PlacementShowCompletionState::Completed));
  EXPECT_EQ(unit->FireRewardedLoaded(), nullptr) << "a late advert is dropped";
  EXPECT_EQ(logLines().Count("Brisko Ads Rewarded Ad Completed"), 0);
}

// The switch and the setting stop the service's own adverts, but a video the player asks for is
// still shown, on either network.
TEST_F(RewardedVideoFlowTest, IgnoresTheSwitchAndAdsRemoved) {
  engine().settings().SetInt(keys::kAdsRemoved, 1);
  ADSControl::adsSwitchedOff = true;
  VideoOwner& owner = OwnerWithUnitVideo();
  owner.flow.ShowRewardAd();
  placement->FireShowFailure(kPlacement, PlacementShowError::NotReady, "none");
  EXPECT_EQ(placement->Count("Show(" + kPlacement + ")"), 1);
  EXPECT_EQ(unit->Count("Rewarded.Show(" + kUnit + ")"), 1);
}

// The whole road on the shipped sandbox networks, started by the ad service.
TEST_F(RewardedVideoFlowTest, WatchedSkippedAndFallbackVideos) {
  // From here on the placement and unit pointers belong to the engine that was replaced and must
  // not be used.
  Reset();  // an engine with the networks it ships with, not the scripted ones
  // Needed because the owner never initialises a network; the service does that when it starts.
  scene().CreateObject("Ads").AddComponent<ADSControl>();
  VideoOwner& owner = scene().CreateObject("Canvas").AddComponent<VideoOwner>();
  Seconds(2);
  AdScreen& screen = engine().ads().screen();
  EXPECT_TRUE(screen.ShowsBanner(AdSource::Unit));
  EXPECT_TRUE(screen.ShowsBanner(AdSource::Placement))
      << "both banners are up once both have loaded";

  owner.flow.ShowRewardAd();
  ASSERT_NE(screen.Overlay(), nullptr);
  EXPECT_EQ(screen.Overlay()->adId, kPlacement);
  // Long enough for the whole video to play, pay out and leave the screen.
  Seconds(10.1);
  EXPECT_EQ(owner.grants, 1);
  EXPECT_EQ(screen.Overlay(), nullptr);

  Seconds(1);  // the placement has loaded again
  owner.flow.ShowRewardAd();
  Seconds(3);
  // Closing after 3 seconds counts as skipped: no grant and, as the next step shows, no reload.
  ASSERT_TRUE(screen.PressClose());
  Seconds(1);
  EXPECT_EQ(owner.grants, 1) << "closed early";

  // Not reloaded after the skip: the show fails and the unit video plays instead.
  owner.flow.ShowRewardAd();
  // Two frames are enough for the show to fail and the unit video to take its place.
  Frames(2);
  ASSERT_NE(screen.Overlay(), nullptr);
  EXPECT_EQ(screen.Overlay()->adId, kUnit);
  Seconds(10.1);
  // One grant from the watched placement video and one from the unit video; the skipped one in
  // between added nothing.
  EXPECT_EQ(owner.grants, 2);
  EXPECT_TRUE(logLines().Contains("Rewarded ad rewarded the user. Type: coins, amount: 1."));
  EXPECT_EQ(logLines().Count("Rewarded Ad full screen content closed."), 1);
}

}  // namespace
}  // namespace rb::test
