/*
 * Runs the simulated placement network on the engine's clock and checks its callbacks, their order
 * and what is on the advert screen. Initialize, Load and Show return before any answer; answers
 * reach the listener as Seconds or Frames move time on. The engine owns an installed network, so
 * the references held by the tests are good only until it is replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SandboxPlacementAdNetwork.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Events = std::vector<std::string>;

// Writes every callback it hears as a short line.
class RecordingListener : public PlacementInitListener,
                          public PlacementLoadListener,
                          public PlacementShowListener {
 public:
  // One list in order of arrival for all three listener interfaces, so a single comparison checks
  // both which callbacks came and their order.
  Events events;

  void OnInitializationComplete() override { events.push_back("init"); }
  // The message is left out and only the error name kept, so the tests do not depend on its
  // wording.
  void OnInitializationFailed(PlacementInitError error, const std::string& message) override {
    events.push_back("initFailed:" + std::string(ErrorName(error)));
  }
  void OnPlacementAdLoaded(const std::string& id) override { events.push_back("loaded:" + id); }
  void OnPlacementAdFailedToLoad(const std::string& id, PlacementLoadError error,
                                 const std::string&) override {
    events.push_back("loadFailed:" + id + ":" + std::string(ErrorName(error)));
  }
  void OnPlacementShowStart(const std::string& id) override { events.push_back("start:" + id); }
  void OnPlacementShowClick(const std::string& id) override { events.push_back("click:" + id); }
  void OnPlacementShowComplete(const std::string& id, PlacementShowCompletionState state) override {
    const char* name = state == PlacementShowCompletionState::Completed ? "Completed"
                       : state == PlacementShowCompletionState::Skipped ? "Skipped"
                                                                        : "Unknown";
    events.push_back("complete:" + id + ":" + name);
  }
  void OnPlacementShowFailure(const std::string& id, PlacementShowError error,
                              const std::string&) override {
    events.push_back("showFailed:" + id + ":" + std::string(ErrorName(error)));
  }
};

class SandboxPlacementAdNetworkTest : public EngineTest {
 protected:
  // A sandbox with 0.1 s initialisation, 0.5 s loads and 2 s adverts, installed in the engine.
  SandboxPlacementAdNetwork& Install(SandboxNetworkConfig config = Config()) {
    auto network =
        std::make_unique<SandboxPlacementAdNetwork>(engine().time(), screen(), std::move(config));
    // Taken before the move below, which leaves the local pointer empty and the engine as owner.
    SandboxPlacementAdNetwork& ref = *network;
    engine().ads().SetNetworks(std::move(network), nullptr);
    return ref;
  }
  static SandboxNetworkConfig Config() {
    SandboxNetworkConfig config;
    config.initDelay = 0.1;
    config.defaults.loadDelay = 0.5;
    config.defaults.length = 2;
    return config;
  }
  // Initialised, with the placement "A" loaded.
  SandboxPlacementAdNetwork& Ready(SandboxNetworkConfig config = Config()) {
    SandboxPlacementAdNetwork& network = Install(std::move(config));
    network.Initialize("game", false, &listener);
    network.Load("A", &listener);
    // Initialisation at 0.1 s and a load of 0.5 s finish at about 0.6 s, well within this second.
    Seconds(1);
    // Removes the init and loaded lines, so a test that starts from here sees only its own events.
    listener.events.clear();
    return network;
  }
  AdScreen& screen() { return engine().ads().screen(); }

  RecordingListener listener;
};

TEST_F(SandboxPlacementAdNetworkTest, LoadsWaitForInitialisationAndAnswerAfterTheirDelay) {
  SandboxNetworkConfig config = Config();
  config.byId["Empty"].fill = false;
  SandboxPlacementAdNetwork& network = Install(config);
  // Asked for before initialisation on purpose: the request must be held and not refused.
  network.Load("A", &listener);
  network.Initialize("game", false, &listener);
  network.Load("Empty", &listener);
  EXPECT_TRUE(listener.events.empty()) << "nothing is answered inside the call";

  // The load delay starts when initialisation ends, so A is due at about 0.6 s. At 0.5 s only the
  // init line is there; counted from the call, A would already be due. The next 0.2 s takes the
  // clock past it.
  Seconds(0.5);
  EXPECT_EQ(listener.events, Events{"init"});
  EXPECT_FALSE(network.IsReady("A"));
  Seconds(0.2);
  EXPECT_EQ(listener.events, (Events{"init", "loaded:A", "loadFailed:Empty:NO_FILL"}));
  EXPECT_TRUE(network.IsReady("A"));
  EXPECT_FALSE(network.IsReady("Empty"));
}

TEST_F(SandboxPlacementAdNetworkTest, InitialisationFailureFailsTheWaitingLoads) {
  SandboxNetworkConfig config = Config();
  config.initSucceeds = false;
  SandboxPlacementAdNetwork& network = Install(config);
  network.Initialize("game", false, &listener);
  network.Load("A", &listener);
  Seconds(1);
  // A waiting load must still get an answer, after the failed initialisation and with an error
  // that names the cause.
  EXPECT_EQ(listener.events,
            (Events{"initFailed:INTERNAL_ERROR", "loadFailed:A:INITIALIZE_FAILED"}));
  EXPECT_FALSE(network.IsInitialized());
}

TEST_F(SandboxPlacementAdNetworkTest, ShowRunsOnScreenToItsEndAndUsesTheAdvertUp) {
  SandboxNetworkConfig config = Config();
  // A new byId entry starts from the type's own values, not from config.defaults, so the copy is
  // needed to keep the 0.5 s load and 2 s length.
  config.byId["A"] = config.defaults;
  config.byId["A"].rewarded = true;
  SandboxPlacementAdNetwork& network = Ready(config);
  network.Show("A", &listener);
  ASSERT_NE(screen().Overlay(), nullptr);
  EXPECT_EQ(screen().Overlay()->adId, "A");
  EXPECT_TRUE(screen().Overlay()->rewarded);
  // The advert is used up as soon as the show begins, not when it ends.
  EXPECT_FALSE(network.IsReady("A"));

  Seconds(1);
  EXPECT_EQ(listener.events, Events{"start:A"});
  // One second into a 2 s advert; the tolerance allows for time moving in whole frames.
  EXPECT_NEAR(screen().Remaining(), 1.0, 0.05);
  screen().PressAdvert();
  // Brings the total to 2.1 s, just past the end. The press is reported but does not cut the
  // advert short.
  Seconds(1.1);
  EXPECT_EQ(listener.events, (Events{"start:A", "click:A", "complete:A:Completed"}));
  EXPECT_EQ(screen().Overlay(), nullptr);

  network.Show("A", &listener);
  Frames(1);
  // A second show without a new load has nothing to play.
  EXPECT_EQ(listener.events.back(), "showFailed:A:NOT_READY");
}

// The first two rows expect the same events by different routes, one through the close button and
// one through the configured skip at 0.5 s. A player error gives no start line at all.
TEST_F(SandboxPlacementAdNetworkTest, HowAShowEnds) {
  struct Case {
    const char* name;
    SandboxShowOutcome outcome;
    bool pressClose;
    Events expected;
  };
  const std::vector<Case> cases = {
      {"closed early", SandboxShowOutcome::Complete, true, {"start:A", "complete:A:Skipped"}},
      {"viewer skips", SandboxShowOutcome::Skip, false, {"start:A", "complete:A:Skipped"}},
      {"undetermined", SandboxShowOutcome::Unknown, false, {"start:A", "complete:A:Unknown"}},
      {"player error", SandboxShowOutcome::Fail, false, {"showFailed:A:VIDEO_PLAYER_ERROR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    listener.events.clear();
    SandboxNetworkConfig config = Config();
    config.defaults.show = c.outcome;
    config.defaults.skipAfter = 0.5;
    SandboxPlacementAdNetwork& network = Ready(config);
    network.Show("A", &listener);
    // Lets the show get under way, so that the close press meets an advert that is already up.
    Frames(2);
    if (c.pressClose) screen().PressClose();
    // Longer than the 2 s advert, so the rows that run to the end finish too.
    Seconds(2.5);
    EXPECT_EQ(listener.events, c.expected);
    EXPECT_EQ(screen().Overlay(), nullptr);
  }
}

TEST_F(SandboxPlacementAdNetworkTest, ShowFailsBeforeInitialisationAndWhileAnotherAdvertIsUp) {
  SandboxPlacementAdNetwork& early = Install();
  early.Show("A", &listener);
  Frames(1);
  EXPECT_EQ(listener.events, Events{"showFailed:A:NOT_INITIALIZED"});

  Reset();
  listener.events.clear();
  SandboxPlacementAdNetwork& network = Ready();
  // A is already loaded by Ready; B needs its own load so that its refusal can only come from the
  // screen being taken.
  network.Load("B", &listener);
  Seconds(1);
  network.Show("A", &listener);
  network.Show("B", &listener);
  Frames(1);
  EXPECT_EQ(listener.events, (Events{"loaded:B", "start:A", "showFailed:B:ALREADY_SHOWING"}));
  EXPECT_TRUE(network.IsReady("B")) << "a refused show leaves its advert loaded";
}

TEST_F(SandboxPlacementAdNetworkTest, BannerLoadsShowsAtItsPositionAndHidesWithoutUnloading) {
  SandboxPlacementAdNetwork& network = Install();
  Events banner;
  // Like a video load, a banner load made before initialisation waits for it.
  network.LoadBanner("Bar", {[&] { banner.push_back("loaded"); },
                             [&](const std::string& m) { banner.push_back(m); }});
  network.Initialize("game", false, &listener);
  network.SetBannerPosition(BannerPosition::BottomLeft);
  Seconds(1);
  EXPECT_EQ(banner, Events{"loaded"});
  ASSERT_TRUE(network.IsBannerLoaded());

  network.ShowBanner(
      "Bar", {nullptr, [&] { banner.push_back("hidden"); }, [&] { banner.push_back("shown"); }});
  ASSERT_EQ(screen().Banners().size(), 1u);
  EXPECT_EQ(screen().Banners()[0].anchor, ScreenAnchor::BottomLeft);
  EXPECT_EQ(screen().Banners()[0].source, AdSource::Placement);
  network.HideBanner();
  Frames(1);
  EXPECT_EQ(banner, (Events{"loaded", "shown", "hidden"}));
  EXPECT_TRUE(screen().Banners().empty());
  // Hiding only takes the banner off the screen; it stays loaded.
  EXPECT_TRUE(network.IsBannerLoaded());

  SandboxNetworkConfig config = Config();
  config.defaults.fill = false;
  Reset();
  SandboxPlacementAdNetwork& empty = Install(config);
  std::string error;
  // No listener is given here: initialisation must work without one, and the banner reports
  // through its own callbacks.
  empty.Initialize("game", false, nullptr);
  empty.LoadBanner("Bar", {nullptr, [&](const std::string& m) { error = m; }});
  Seconds(1);
  EXPECT_EQ(error, "No fill for banner placement Bar");
  EXPECT_FALSE(empty.IsBannerLoaded());
}

TEST_F(SandboxPlacementAdNetworkTest, ListenerGoneBeforeTheAnswerIsNotCalled) {
  SandboxPlacementAdNetwork& network = Ready();
  {
    // Destroyed at the end of this block with a load and a show still unanswered. Calling it
    // afterwards would touch a dead object, so the network has to notice that it is gone.
    RecordingListener shortLived;
    network.Load("B", &shortLived);
    network.Show("A", &shortLived);
  }
  Seconds(3);
  // The work itself goes on without a listener: B finishes loading and the 2 s advert leaves the
  // screen.
  EXPECT_TRUE(network.IsReady("B"));
  EXPECT_EQ(screen().Overlay(), nullptr);
}

TEST_F(SandboxPlacementAdNetworkTest, ReplacedNetworkTakesItsThingsOffTheScreen) {
  SandboxPlacementAdNetwork& network = Ready();
  network.Show("A", &listener);
  ASSERT_NE(screen().Overlay(), nullptr);
  // Replaces the network while its advert is up; the reference above must not be used after this.
  Install();
  EXPECT_EQ(screen().Overlay(), nullptr);
  Seconds(3);
  // No frame ran between Show and the replacement, so even the start line was still due. It must
  // be dropped with the old network, not delivered late.
  EXPECT_TRUE(listener.events.empty());
}

}  // namespace
}  // namespace rb::test
