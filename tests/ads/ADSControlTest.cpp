/*
 * Runs ADSControl against scripted versions of its two advert networks and a local HTTP server,
 * then checks the calls each network received and the lines that were logged. A test starts the
 * service through StartService or a scene load, plays the networks' answers with the Fire calls on
 * placement and unit, and moves time on with Frames or Seconds. The service keeps its instance,
 * switch address and switch flag in statics, so the fixture resets them around each test, and a
 * test sets its own values before the service starts. Tests that expect an answer from the switch
 * page run FinishFetch first, because the server answers from another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ads/ADSControl.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/GameObject.h"
#include "platform/http/Http.h"
#include "platform/log/LogText.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusedPort.h"
#include "support/ScriptedAdNetworks.h"

namespace rb::test {
namespace {

using Lines = std::vector<std::string>;

// The scripted networks record calls as text, so these ids are compared as part of strings such as
// Load(Android_Interstitial). If the service's ids change, these have to change with them, and so
// do the few log lines below that spell an id out.
const std::string kInterstitial = "Android_Interstitial";
const std::string kRewarded = "Android_Rewarded";
const std::string kBanner = "Banner_Android";

// Owns the set-up shared by the tests: clean statics, an engine with scripted networks on it, and
// helpers that move the service to a known point.
class ADSControlTest : public EngineTest {
 protected:
  ADSControlTest() {
    // The statics outlive an engine, so a test run earlier in the same process could otherwise
    // leave its instance or switch flag behind.
    ADSControl::ResetStatics();
    InstallScripted();
  }
  ~ADSControlTest() override {
    // Shutting down first means that nothing the engine still holds can touch the statics after
    // they have been reset.
    ShutDown();
    ADSControl::ResetStatics();
  }

  void InstallScripted() { std::tie(placement, unit) = InstallScriptedAdNetworks(engine()); }
  // A fresh engine and program for one more case of a table.
  void NextCase() {
    // The order matters: the log is cleared after the old engine has gone, so lines written during
    // its shutdown do not count for the next case, and the scripted networks go in last because
    // they belong on the new engine.
    ShutDown();
    ADSControl::ResetStatics();
    Reset();
    logLines().Clear();
    InstallScripted();
  }
  // The service on its own object, started (one frame run).
  ADSControl& StartService() {
    ADSControl& service = scene().CreateObject("Ads").AddComponent<ADSControl>();
    // This frame lets the service start, which sends the loads and begins the switch fetch.
    // Anything the start reads, such as adsSwitchUrl or the saved settings, must therefore be set
    // before StartService is called.
    Frames(1);
    return service;
  }
  // Runs frames until the switch fetch is over. The server answers from its own thread, so
  // each frame leaves it a moment; the bound only guards against a hang.
  void FinishFetch() {
    // 3000 rounds of 2 ms give the server at least 6 seconds. Running into the bound is not
    // reported here; the caller's own expectations then fail.
    for (int i = 0; i < 3000 && engine().http().ActiveCount() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame gives the service a turn to act on an answer that arrived just as the active
    // count fell to zero.
    Frames(1);
  }
  // The lines appear in this order, other lines may come between.
  ::testing::AssertionResult LoggedInOrder(const Lines& expected) {
    return test::LoggedInOrder(logLines(), expected);
  }
  // Takes the first line whose whole text matches. Without a match it records a failure and
  // returns Warning, which also fails the callers' comparison with Error.
  LogLevel LevelOf(const std::string& text) {
    for (const auto& line : logLines().Lines())
      if (line.text == text) return line.level;
    ADD_FAILURE() << "no line " << text;
    return LogLevel::Warning;
  }

  // Borrowed pointers into the current engine's networks. After Reset they are stale until
  // InstallScripted has run again.
  ScriptedPlacementAdNetwork* placement = nullptr;
  ScriptedUnitAdNetwork* unit = nullptr;
};

// Compares the complete call lists, so an extra, missing or reordered call at start fails here and
// not only in the tests that count single calls.
TEST_F(ADSControlTest, StartInitialisesBothNetworksLoadsEverythingAndShowsTheBanner) {
  ADSControl& service = StartService();
  EXPECT_EQ(ADSControl::instance, &service);
  EXPECT_TRUE(service.gameObject().SurvivesSceneLoad());
  // The parentheses round the list keep its commas from being read as separators between macro
  // arguments.
  EXPECT_EQ(placement->Calls(), (Lines{"Initialize(5000000, false)", "Load(" + kInterstitial + ")",
                                       "Load(" + kRewarded + ")", "LoadBanner(" + kBanner + ")",
                                       "SetBannerPosition(BottomLeft)"}));
  // SetEventsOnMainThread has to come before Initialize, and the banner view has to exist before
  // an advert is loaded into it.
  EXPECT_EQ(unit->Calls(), (Lines{"SetEventsOnMainThread(true)", "Initialize()",
                                  "LoadInterstitial(sandbox-interstitial, [action game])",
                                  "CreateBannerView(sandbox-banner, 320x50, BottomLeft)",
                                  "BannerView.LoadAd(sandbox-banner, [action game])"}));
  EXPECT_TRUE(LoggedInOrder({"Loading Ad: " + kInterstitial, "Loading Ad: " + kRewarded,
                             "Loading the interstitial ad.", "Creating banner view",
                             "Loading banner ad."}));

  placement->FireInitializationComplete();
  EXPECT_TRUE(LoggedInOrder({"Brisko Ads initialization complete."}));
  // The first initialization has already been answered, so a second one is opened with the service
  // as its listener to play the failure.
  placement->Initialize("again", false, &service);
  placement->FireInitializationFailed(PlacementInitError::AdBlockerDetected, "blocked");
  EXPECT_TRUE(LoggedInOrder({"Brisko Ads Initialization Failed: AD_BLOCKER_DETECTED - blocked"}));
}

// Only a body of exactly "off" switches adverts off. Neither the status code nor an "off" inside a
// longer text counts: a 500 with "off" switches them off, while "Off" or "off " leaves them on.
TEST_F(ADSControlTest, SwitchPageDecidesOnlyByItsExactBody) {
  struct Case {
    const char* name;
    LoopbackReply reply;
    // Where the body decides, before is the opposite of after, so a service that ignored the page
    // would fail the case. In the rows with brk set the page leaves the flag as it was, and before
    // equals after; the two HTML rows check this once from true and once from false.
    bool before;
    bool after;
    bool brk;
  };
  const std::vector<Case> cases = {
      {"exactly off", Answer(200, "off"), false, true, false},
      {"capital letter", Answer(200, "Off"), true, false, false},
      {"trailing blank", Answer(200, "off "), true, false, false},
      {"trailing line break", Answer(200, "off\n"), true, false, false},
      {"on", Answer(200, "on"), true, false, false},
      {"off with an error status", Answer(500, "off"), false, true, false},
      {"HTML page", Answer(404, "<!DOCTYPE html><html><body>off</body></html>"), true, true, true},
      {"lower-case HTML", Answer(200, "<!doctype html><p>off</p>"), false, false, true},
      {"empty body", Answer(200, ""), true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    LoopbackHttpServer server({{"/switch", c.reply}});
    // Has to stand between NextCase, which resets the statics, and StartService, which begins the
    // fetch.
    ADSControl::adsSwitchUrl = server.Url("/switch");
    ADSControl::adsSwitchedOff = c.before;
    StartService();
    FinishFetch();
    EXPECT_EQ(ADSControl::adsSwitchedOff, c.after);
    // Logged with its controls escaped: "off\n" reads off\n on one line.
    const std::string logged = LogText(c.reply.body);
    if (c.brk)
      EXPECT_TRUE(LoggedInOrder({logged, "Break"}));
    else
      EXPECT_TRUE(LoggedInOrder({logged}));
    // LoggedInOrder lets other lines come between, so this count is what rules out a Break in the
    // remaining rows and a second one in the rows that expect it.
    EXPECT_EQ(logLines().Count("Break"), c.brk ? 1 : 0);
  }
}

// A failed request turns the flag from true to false, unlike an HTML page, which leaves it alone.
TEST_F(ADSControlTest, UnreachableSwitchMeansAdsOn) {
  RefusedPort refused;
  ADSControl::adsSwitchUrl = refused.Url();
  ADSControl::adsSwitchedOff = true;
  StartService();
  // Taken after the start, so the line at this index is the first one written while the fetch is
  // finishing.
  const std::size_t before = logLines().Lines().size();
  FinishFetch();
  EXPECT_FALSE(ADSControl::adsSwitchedOff);
  // An ASSERT, because the next check indexes the log at before and would read past its end if
  // nothing had been logged.
  ASSERT_GT(logLines().Lines().size(), before);
  // Leaving out the first letter accepts both "Connect" and "connect" in the error text.
  EXPECT_NE(logLines().Lines()[before].text.find("onnect"), std::string::npos)
      << logLines().Lines()[before].text;
  EXPECT_EQ(logLines().Count("Break"), 0);
}

TEST_F(ADSControlTest, ShippedEmptySwitchAddressAsksNothingAndKeepsAdsOn) {
  // Set to true so that the false expected below must come from the start itself.
  ADSControl::adsSwitchedOff = true;
  ADSControl& service = StartService();
  EXPECT_EQ(ADSControl::adsSwitchUrl, "");
  EXPECT_EQ(engine().http().ActiveCount(), 0u);
  EXPECT_FALSE(ADSControl::adsSwitchedOff);
  EXPECT_EQ(logLines().Count("No ads switch address is set: adverts stay on"), 1);
  // Having no address is an ordinary state and must not be reported as an error.
  for (const auto& line : logLines().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  service.ShowSimpleAd();
  EXPECT_EQ(placement->Count("Show(" + kInterstitial + ")"), 1);
}

TEST_F(ADSControlTest, HostileSwitchPageIsLoggedAsOneShortEscapedLine) {
  // The line break would start a second line that reads like a real log entry, and the escape
  // sequence would clear a terminal. The text is 26 + 200000 bytes long, so the logged line must
  // contain "(200026 bytes)".
  const std::string forged = "on\ninfo: Banner loaded\x1b[2J" + std::string(200000, 'x');
  LoopbackHttpServer server({{"/switch", Answer(200, forged)}});
  ADSControl::adsSwitchUrl = server.Url("/switch");
  StartService();
  const std::size_t before = logLines().Lines().size();
  FinishFetch();
  // Exactly one new line, whatever breaks the body contains.
  ASSERT_EQ(logLines().Lines().size(), before + 1);
  const std::string& logged = logLines().Lines()[before].text;
  EXPECT_EQ(logged.find('\n'), std::string::npos);
  EXPECT_EQ(logged.find('\x1b'), std::string::npos);
  // rfind with position 0 tests for a prefix: the controls appear as the visible characters \n and
  // \e, and the rest follows unchanged.
  EXPECT_EQ(logged.rfind("on\\ninfo: Banner loaded\\e[2Jxxx", 0), 0u) << logged;
  // The size given is that of the whole body, although the logged text is cut to fewer than 300
  // characters.
  EXPECT_NE(logged.find("(" + std::to_string(forged.size()) + " bytes)"), std::string::npos);
  EXPECT_LT(logged.size(), 300u);
  // Count compares whole lines, so the same words inside the escaped line are not counted.
  EXPECT_EQ(logLines().Count("Banner loaded"), 0);
  EXPECT_FALSE(ADSControl::adsSwitchedOff);
}

// No frame runs between the two loads, so the service gets its first frame in the second scene. It
// must outlive the change of scene before it has started, then initialise the networks once and
// put up a single banner view.
TEST_F(ADSControlTest, ServiceCreatedInASceneLeftBeforeTheFirstFrameStillStarts) {
  engine().assets().RegisterScene(
      "First", [](Scene& s) { s.CreateObject("Ads").AddComponent<ADSControl>(); });
  engine().assets().RegisterScene("Next", [](Scene&) {});
  ASSERT_TRUE(engine().LoadSceneNow("First"));
  ASSERT_TRUE(engine().LoadSceneNow("Next"));  // as a script's first line does
  Frames(1);
  ASSERT_NE(ADSControl::instance, nullptr);
  // The surviving service has to belong to the scene that is current now, not to the one it was
  // created in.
  EXPECT_EQ(&ADSControl::instance->scene(), &scene());
  EXPECT_EQ(placement->Count("Initialize(5000000, false)"), 1);
  EXPECT_EQ(unit->LiveBannerViews(), 1);
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  EXPECT_EQ(placement->Count("Show(" + kInterstitial + ")"), 1);
}

// The early hide has to reach the service and last through its start, which would otherwise put up
// the unit banner. It must also hold when the placement banner loads later.
TEST_F(ADSControlTest, CallerWakingBeforeTheServiceFindsItAndKeepsTheBannerHidden) {
  // A level that is the first scene: its hub hides the banner at scene start, possibly before
  // the service's own object has woken.
  struct HidesAtWake : Component {
    void Awake() override { ADSControl::HideBannerIfRunning(); }
  };
  engine().assets().RegisterScene("Level", [](Scene& s) {
    // Hub is created ahead of Ads so that its Awake can run first; the other way round, the call
    // would find a service that is already awake.
    s.CreateObject("Hub").AddComponent<HidesAtWake>();
    s.CreateObject("Ads").AddComponent<ADSControl>();
  });
  ASSERT_TRUE(engine().LoadSceneNow("Level"));
  Frames(2);
  ASSERT_NE(ADSControl::instance, nullptr);
  EXPECT_EQ(ADSControl::instance->bannerHidden, 1);
  EXPECT_EQ(placement->Count("Initialize(5000000, false)"), 1);
  EXPECT_EQ(unit->LiveBannerViews(), 0);
  placement->FireBannerLoaded();
  EXPECT_EQ(placement->Count("ShowBanner(" + kBanner + ")"), 0);
}

TEST_F(ADSControlTest, SilentSwitchServerHoldsNothingUp) {
  LoopbackHttpServer server({{"/switch", Silent()}});
  ADSControl::adsSwitchUrl = server.Url("/switch");
  ADSControl& service = StartService();
  // FinishFetch is not used here: with no answer coming it would wait until its bound.
  Frames(30);
  service.ShowSimpleAd();
  EXPECT_EQ(placement->Count("Show(" + kInterstitial + ")"), 1)
      << "ads before the answer are shown as if on";
  EXPECT_FALSE(ADSControl::adsSwitchedOff);
}

// The two addresses show whose answer was used: the first service reads "on", and the copy made by
// the second load of Menu would read "off". If the copy's fetch counted, adverts would end up
// switched off.
TEST_F(ADSControlTest, LaterCopyRemovesItselfAndItsFetchNeverCounts) {
  LoopbackHttpServer server({{"/on", Answer(200, "on")}, {"/off", Answer(200, "off")}});
  ADSControl::adsSwitchUrl = server.Url("/on");
  engine().assets().RegisterScene(
      "Menu", [](Scene& s) { s.CreateObject("Ads").AddComponent<ADSControl>(); });
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  Frames(1);
  FinishFetch();
  ADSControl* first = ADSControl::instance;
  ASSERT_NE(first, nullptr);

  // The copy's fetch would say "off".
  ADSControl::adsSwitchUrl = server.Url("/off");
  // The first service has survived the load, so the scene now holds it beside a newly created
  // copy.
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  Frames(2);
  FinishFetch();
  Frames(5);

  EXPECT_EQ(ADSControl::instance, first);
  EXPECT_FALSE(ADSControl::adsSwitchedOff);
  int services = 0, adsObjects = 0;
  for (const auto& object : scene().Objects()) {
    // An object marked for destruction can still be in the list, and counting it would give one
    // too many.
    if (object->IsDestroyPending()) continue;
    if (object->name() == "Ads") adsObjects++;
    if (object->GetComponent<ADSControl>()) services++;
  }
  EXPECT_EQ(services, 1);
  // The copy removes its component and leaves its game object, so there are two objects named Ads
  // but only one service.
  EXPECT_EQ(adsObjects, 2) << "the copy's object stays";
  EXPECT_EQ(placement->Count("Initialize(5000000, false)"), 1);
  // The body of a switch page is logged when it is handled, so a missing "off" line shows that the
  // copy's answer was dropped.
  EXPECT_EQ(logLines().Count("off"), 0);
}

// The two networks' banners are independent: showing one does not take the other down, while
// HideBanner acts on both.
TEST_F(ADSControlTest, BothBannersCanBeUpAndHideTakesBothDown) {
  ADSControl& service = StartService();
  ASSERT_EQ(unit->LiveBannerViews(), 1);
  placement->FireBannerLoaded();
  EXPECT_EQ(placement->Count("ShowBanner(" + kBanner + ")"), 1);
  EXPECT_EQ(unit->LiveBannerViews(), 1) << "the unit banner stays up beside it";
  EXPECT_TRUE(LoggedInOrder({"Banner loaded"}));

  service.HideBanner();
  EXPECT_EQ(service.bannerHidden, 1);
  EXPECT_EQ(placement->Count("HideBanner()"), 1);
  EXPECT_EQ(unit->Count("BannerView.Destroy(sandbox-banner)"), 1);
  // The pointer has to be cleared together with the view, or a later call would use a destroyed
  // one.
  EXPECT_EQ(service.bannerView, nullptr);
  EXPECT_TRUE(LoggedInOrder({"Destroying banner ad."}));

  // Loaded placement banner: shown again without a new unit view.
  service.ShowBanner();
  EXPECT_EQ(service.bannerHidden, 0);
  // Once when the banner loaded and once for ShowBanner.
  EXPECT_EQ(placement->Count("ShowBanner(" + kBanner + ")"), 2);
  // Still the one view from the start, although it has been destroyed: with a placement banner
  // loaded, ShowBanner does not build another.
  EXPECT_EQ(unit->Count("CreateBannerView(sandbox-banner, 320x50, BottomLeft)"), 1);
}

// The load is still logged, but bannerHidden keeps the banner from being shown.
TEST_F(ADSControlTest, PlacementBannerArrivingWhileHiddenStaysDown) {
  ADSControl& service = StartService();
  service.HideBanner();
  placement->FireBannerLoaded();
  EXPECT_EQ(placement->Count("ShowBanner(" + kBanner + ")"), 0);
  EXPECT_EQ(logLines().Count("Banner loaded"), 1);
}

TEST_F(ADSControlTest, PlacementBannerErrorFallsBackToTheUnitBanner) {
  StartService();
  placement->FireBannerError("no fill");
  EXPECT_TRUE(LoggedInOrder({"Banner Error: no fill", "Loading banner ad."}));
  // One load from the start and one from the fallback. The view created at the start is used
  // again, so CreateBannerView stays at one.
  EXPECT_EQ(unit->Count("BannerView.LoadAd(sandbox-banner, [action game])"), 2);
  EXPECT_EQ(unit->Count("CreateBannerView(sandbox-banner, 320x50, BottomLeft)"), 1);
}

// The switch stops new banners but does not remove one that is already up. Hiding still works
// afterwards.
TEST_F(ADSControlTest, SwitchOffKeepsTheShownBannerButShowsNoMore) {
  LoopbackHttpServer server({{"/switch", Answer(200, "off")}});
  ADSControl::adsSwitchUrl = server.Url("/switch");
  ADSControl& service = StartService();
  FinishFetch();
  ASSERT_TRUE(ADSControl::adsSwitchedOff);
  EXPECT_EQ(unit->LiveBannerViews(), 1) << "a banner shown before the switch said off stays up";
  EXPECT_EQ(placement->Count("HideBanner()"), 0);

  service.HideBanner();
  // Clears what HideBanner has just called, so the empty lists below speak only for what follows.
  placement->ClearCalls();
  unit->ClearCalls();
  service.ShowBanner();
  // ShowBanner gives up before it touches the flag; a 0 here would claim a banner that is not on
  // screen.
  EXPECT_EQ(service.bannerHidden, 1);
  // Late banner answers must not get round the switch, neither by showing the placement banner nor
  // by falling back to the unit one.
  placement->FireBannerLoaded();
  placement->FireBannerError("late");
  EXPECT_TRUE(placement->Calls().empty());
  EXPECT_TRUE(unit->Calls().empty());
}

TEST_F(ADSControlTest, AdsRemovedShowsNothingButStillLoads) {
  // The setting does not have to be exactly 1 to count as adverts removed.
  engine().settings().SetInt(keys::kAdsRemoved, 2);
  ADSControl& service = StartService();
  // Loading goes on as usual; the setting is checked when something is about to be shown.
  EXPECT_EQ(placement->PendingLoads(kInterstitial), 1u);
  EXPECT_EQ(placement->PendingLoads(kRewarded), 1u);
  EXPECT_EQ(placement->Count("LoadBanner(" + kBanner + ")"), 1);
  EXPECT_EQ(unit->PendingInterstitialLoads(), 1u);
  EXPECT_EQ(unit->LiveBannerViews(), 0);

  service.ShowBanner();
  service.ShowSimpleAd();
  service.ShowRewardedVideo();
  placement->FireBannerLoaded();
  placement->FireBannerError("none");
  EXPECT_EQ(placement->PendingShows(kInterstitial) + placement->PendingShows(kRewarded), 0u);
  EXPECT_EQ(placement->Count("ShowBanner(" + kBanner + ")"), 0);
  EXPECT_EQ(unit->LiveBannerViews(), 0);
}

// Follows the fallback through three states of the unit interstitial: not loaded, shown and
// closed, and loaded but failing to open. Both endings of a show lead to a new load, so the
// fallback is ready again.
TEST_F(ADSControlTest, FailedInterstitialShowFallsBackToTheUnitInterstitial) {
  ADSControl& service = StartService();
  service.ShowSimpleAd();
  EXPECT_TRUE(LoggedInOrder({"Showing Ad: " + kInterstitial}));
  placement->FireShowFailure(kInterstitial, PlacementShowError::NotReady, "nothing loaded");
  EXPECT_TRUE(
      LoggedInOrder({"Error showing Ad Unit Android_Interstitial: NOT_READY - nothing loaded",
                     "Interstitial ad is not ready yet."}));
  EXPECT_EQ(LevelOf("Interstitial ad is not ready yet."), LogLevel::Error);

  ASSERT_NE(unit->FireInterstitialLoaded(), nullptr);
  EXPECT_TRUE(
      LoggedInOrder({"Interstitial ad loaded with response : ResponseId: scripted-response, "
                     "Adapter: ScriptedAdapter"}));
  service.ShowSimpleAd();
  placement->FireShowFailure(kInterstitial, PlacementShowError::NotReady, "again");
  EXPECT_TRUE(LoggedInOrder({"Showing interstitial ad."}));
  EXPECT_EQ(unit->Count("Interstitial.Show(sandbox-interstitial)"), 1);

  unit->LiveInterstitial()->FireClosed();
  EXPECT_TRUE(LoggedInOrder(
      {"Interstitial Ad full screen content closed.", "Loading the interstitial ad."}));
  // The closed advert is destroyed before its replacement is requested; without that, each show
  // would leave one behind.
  EXPECT_EQ(unit->Count("Interstitial.Destroy(sandbox-interstitial)"), 1);
  EXPECT_EQ(unit->PendingInterstitialLoads(), 1u);

  unit->FireInterstitialLoaded()->FireFailed(AdError(1, "d", "no window"));
  const std::string failed =
      "Interstitial ad failed to open full screen content with error : Code: 1, Domain: d, "
      "Message: no window";
  EXPECT_TRUE(LoggedInOrder({failed, "Loading the interstitial ad."}));
  EXPECT_EQ(LevelOf(failed), LogLevel::Error);
  EXPECT_EQ(unit->PendingInterstitialLoads(), 1u);
}

TEST_F(ADSControlTest, UnitInterstitialLoadErrorIsLoggedAndNotRetried) {
  StartService();
  const LoadAdError error(3, "d", "No fill.");
  unit->FireInterstitialLoadFailed(&error);
  const std::string line =
      "interstitial ad failed to load an ad with error : Code: 3, Domain: d, Message: No fill.";
  EXPECT_TRUE(LoggedInOrder({line}));
  EXPECT_EQ(LevelOf(line), LogLevel::Error);
  // 70 seconds is longer than the longest placement retry delay of 64, so a retry on the same
  // scheme would have shown up by now.
  Seconds(70);
  EXPECT_EQ(unit->Count("LoadInterstitial(sandbox-interstitial, [action game])"), 1);
}

// What is loaded after a show depends on the placement and on how it ended. A completed rewarded
// video loads itself again; a skipped or unknown ending loads the interstitial instead.
TEST_F(ADSControlTest, ClosingVideoCompletedReloadsItselfOtherwiseTheInterstitial) {
  ADSControl& service = StartService();
  placement->ClearCalls();
  service.ShowRewardedVideo();
  EXPECT_EQ(placement->Calls(), Lines{"Show(" + kRewarded + ")"});
  placement->FireShowComplete(kRewarded, PlacementShowCompletionState::Completed);
  EXPECT_TRUE(LoggedInOrder({"Brisko Ads Rewarded Ad Completed", "Loading Ad: " + kRewarded}));
  EXPECT_EQ(placement->Count("Load(" + kRewarded + ")"), 1);

  for (auto state :
       {PlacementShowCompletionState::Skipped, PlacementShowCompletionState::Unknown}) {
    placement->ClearCalls();
    service.ShowRewardedVideo();
    placement->FireShowComplete(kRewarded, state);
    EXPECT_EQ(placement->Calls(),
              (Lines{"Show(" + kRewarded + ")", "Load(" + kInterstitial + ")"}));
  }
  placement->ClearCalls();
  service.ShowSimpleAd();
  placement->FireShowComplete(kInterstitial, PlacementShowCompletionState::Completed);
  EXPECT_EQ(placement->Calls(),
            (Lines{"Show(" + kInterstitial + ")", "Load(" + kInterstitial + ")"}));
  // Still one from the first show: a completed interstitial must not be taken for a rewarded
  // video.
  EXPECT_EQ(logLines().Count("Brisko Ads Rewarded Ad Completed"), 1);
}

// The chain has three steps: rewarded placement, interstitial placement, unit interstitial.
// Nothing has loaded for the last one, so the chain ends with an error line and not with an
// advert.
TEST_F(ADSControlTest, FailedClosingVideoFallsBackThroughTheInterstitialPlacement) {
  ADSControl& service = StartService();
  service.ShowRewardedVideo();
  placement->FireShowFailure(kRewarded, PlacementShowError::VideoPlayerError, "broken");
  EXPECT_TRUE(LoggedInOrder({"Error showing Ad Unit Android_Rewarded: VIDEO_PLAYER_ERROR - broken",
                             "Showing Ad: " + kInterstitial}));
  placement->FireShowFailure(kInterstitial, PlacementShowError::NotReady, "none");
  EXPECT_TRUE(LoggedInOrder({"Interstitial ad is not ready yet."}));
}

// The delay is 2 seconds after the first failure and doubles with each further one until it stays
// at 64. The counter goes on past that point, so seven failures leave it at 7.
TEST_F(ADSControlTest, FailedPlacementLoadsRetryWithDoublingDelaysUpToAMinute) {
  ADSControl& service = StartService();
  auto loads = [&] { return placement->Count("Load(" + kInterstitial + ")"); };
  int expectedLoads = 1;
  for (double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(placement->FireLoadFailed(kInterstitial, PlacementLoadError::NoFill, "none"));
    // Checks both sides of the due time: for a delay of 8, no load after 7.9 seconds and exactly
    // one more after 8.1.
    Seconds(delay - 0.1);
    EXPECT_EQ(loads(), expectedLoads);
    Seconds(0.2);
    EXPECT_EQ(loads(), ++expectedLoads);
  }
  EXPECT_EQ(service.interstitialLoadAttempts, 7);
  EXPECT_TRUE(LoggedInOrder({"Error loading Ad Unit: Android_Interstitial - NO_FILL - none"}));

  ASSERT_TRUE(placement->FireLoaded(kInterstitial));
  EXPECT_EQ(service.interstitialLoadAttempts, 0);
  service.ShowSimpleAd();
  placement->FireShowComplete(kInterstitial, PlacementShowCompletionState::Completed);  // reloads
  ASSERT_TRUE(placement->FireLoadFailed(kInterstitial, PlacementLoadError::Timeout, "slow"));
  Seconds(2.1);
  // The two extra loads are the reload after the completed show and the retry 2 seconds after the
  // timeout.
  EXPECT_EQ(loads(), expectedLoads + 2) << "a success starts the sequence again";

  // The closing video's placement has its own counter; other placements are only logged.
  placement->FireLoadFailed(kRewarded, PlacementLoadError::NoFill, "none");
  EXPECT_EQ(service.rewardedLoadAttempts, 1);
  EXPECT_EQ(service.interstitialLoadAttempts, 1);
  placement->Load("rewardedVideo_Android", &service);
  placement->FireLoadFailed("rewardedVideo_Android", PlacementLoadError::NoFill, "x");
  Seconds(70);
  // The service is the listener here, but the id is neither of its own two, so the failure is
  // logged and no retry is scheduled.
  EXPECT_EQ(placement->Count("Load(rewardedVideo_Android)"), 1);
  EXPECT_EQ(placement->Count("Load(" + kRewarded + ")"), 2);
  EXPECT_TRUE(LoggedInOrder({"Error loading Ad Unit: rewardedVideo_Android - NO_FILL - x"}));
}

// Retry delays run on scaled time. Five seconds at scale 0 do not use up any of the 2-second
// delay, so the load comes only once the game runs again.
TEST_F(ADSControlTest, RetriesStandStillWhilePaused) {
  StartService();
  placement->FireLoadFailed(kInterstitial, PlacementLoadError::NoFill, "none");
  engine().time().SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(placement->Count("Load(" + kInterstitial + ")"), 1);
  engine().time().SetTimeScale(1);
  Seconds(2.1);
  EXPECT_EQ(placement->Count("Load(" + kInterstitial + ")"), 2);
}

TEST_F(ADSControlTest, StaticsClearWhenTheServiceGoes) {
  ADSControl& service = StartService();
  scene().Destroy(&service.gameObject());
  // The object goes away during this frame, so the service reference must not be used after it.
  Frames(1);
  EXPECT_EQ(ADSControl::instance, nullptr);
  placement->FireLoadFailed(kInterstitial, PlacementLoadError::NoFill, "late");
  unit->FireInterstitialLoaded();
  placement->FireBannerLoaded();
  Frames(1);
  EXPECT_EQ(logLines().Count("Banner loaded"), 0) << "answers after the service went reach nobody";
}

}  // namespace
}  // namespace rb::test
