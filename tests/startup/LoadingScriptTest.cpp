/*
 * Follows the loading screen from entry to the level it opens, with scripted ad networks recording
 * the calls made to them. Tests reset the engine with a seed, set the saved settings and the
 * selected level, boot through the scene holding the ad service, and then step frames until the
 * scene name changes. Repeating this over many seeds turns rules about random hints and random
 * fill steps into checks on each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/ADSControl.h"
#include "menu/MainMenuScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "startup/LoadingScript.h"
#include "startup/StartupFixture.h"
#include "state/SavedKeys.h"

namespace rb::test {
namespace {

class LoadingScriptTest : public StartupFixture {
 protected:
  // Dereferences the search result directly, so it may be called only while a scene with a
  // LoadingScript is current.
  LoadingScript& Loading() { return *scene().FindObjectOfType<LoadingScript>(); }
  // Matches the recorded call by its full text, including the placement id. Resetting installs a
  // new `placement`, so counts cover the current engine only.
  int InterstitialShows() const {
    return placement->Count("Show(" + ADSControl::interstitialPlacementId + ")");
  }

  // Runs one loading visit frame by frame, noting each fill step seen while the screen lasts.
  struct Visit {
    int stepsSeen = 0;
    float lastFill = 0;
    bool sawFullBarOnScreen = false;
    int interstitialsAtLoad = 0;
  };
  // Call this with the loading scene current. The limit of 3600 frames ends a visit that never
  // loads its level, and callers then notice from the scene name.
  Visit RunVisit() {
    Visit v;
    const Image& bar = *Loading().loadingBar;
    v.lastFill = bar.fillAmount();
    for (int frame = 0; frame < 60 * 60 && scene().name() == "Loading"; ++frame) {
      v.interstitialsAtLoad = InterstitialShows();
      Frames(1);
      // Must precede the reads below, since `bar` belongs to the loading scene and is not to be
      // touched once another scene has replaced it.
      if (scene().name() != "Loading") break;
      if (bar.fillAmount() != v.lastFill) ++v.stepsSeen;
      v.lastFill = bar.fillAmount();
      if (v.lastFill >= LoadingScript::kFullFill) v.sawFullBarOnScreen = true;
    }
    v.interstitialsAtLoad = InterstitialShows();
    return v;
  }
};

TEST_F(LoadingScriptTest, ListenerVolumeFollowsMuteThenMusic) {
  struct Case {
    int mute;
    float music;
    float volume;
  };
  // Mute 1 silences the listener whatever the music level, while 2 does not count as muted, so the
  // music value of 0.5 comes through.
  for (const Case& c : {Case{1, 0.8f, 0.0f}, Case{0, 0.3f, 0.3f}, Case{2, 0.5f, 0.5f}}) {
    ResetWithSeed(1);
    engine().settings().SetInt(keys::kMute, c.mute);
    engine().settings().SetFloat(keys::kMusic, c.music);
    MainMenuScript::selectedLevel = 1;
    BootInto("Loading");
    EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), c.volume) << "Mute " << c.mute;
  }
}

TEST_F(LoadingScriptTest, OneHintShownAndTheBarStartsEmpty) {
  std::set<int> shown;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    ResetWithSeed(seed);
    MainMenuScript::selectedLevel = 2;
    BootInto("Loading");
    LoadingScript& loading = Loading();
    ASSERT_GE(loading.hints.size(), 5u);
    int active = 0;
    for (GameObject* hint : loading.hints) active += hint->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(loading.hints[loading.hintIndex]->activeSelf());
    // BootInto has already run a frame, so a fill below the smallest step shows that no step has
    // been taken yet.
    EXPECT_LT(loading.loadingBar->fillAmount(), LoadingScript::kMinStepFill);
    shown.insert(loading.hintIndex);
  }
  // The set holds distinct indexes, so equal sizes mean each hint was chosen at least once in the
  // 30 seeds.
  EXPECT_EQ(shown.size(), Loading().hints.size());  // every panel can come up

  // A single panel is always the one shown.
  GameObject* only = Loading().hints[2];
  Loading().hints = {only};
  // Switched off first, so that ShowHint has to activate it.
  only->SetActive(false);
  Loading().ShowHint();
  EXPECT_EQ(Loading().hintIndex, 0);
  EXPECT_TRUE(only->activeSelf());
}

TEST_F(LoadingScriptTest, LevelLoadsExactlyAtTheStepThatFillsTheBarAndNeverBeforeTheFifth) {
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    ResetWithSeed(seed);
    MainMenuScript::selectedLevel = 3;
    BootInto("Loading");
    const Visit v = RunVisit();
    ASSERT_EQ(scene().name(), "3") << "seed " << seed;
    // The step that loads is the one after the last seen: at least the fifth, and one that
    // can reach the full mark from where the bar stood.
    EXPECT_GE(v.stepsSeen + 1, 5) << "seed " << seed;
    // A full bar seen while the scene is still up would mean that the load came later than the
    // filling step.
    EXPECT_FALSE(v.sawFullBarOnScreen) << "seed " << seed;
    EXPECT_GE(v.lastFill + LoadingScript::kMaxStepFill, LoadingScript::kFullFill - 1e-5f);
    EXPECT_EQ(v.interstitialsAtLoad, 1) << "one interstitial per visit, seed " << seed;
    EXPECT_GE(placement->Count("HideBanner()"), 1);
  }
}

TEST_F(LoadingScriptTest, EachVisitAsksForItsOwnInterstitial) {
  ResetWithSeed(7);
  MainMenuScript::selectedLevel = 1;
  BootInto("Loading");
  RunVisit();
  ASSERT_EQ(scene().name(), "1");
  // The engine is not reset between the visits, so the recorded shows add up to 2.
  engine().LoadScene("Loading");
  Frames(1);
  EXPECT_FALSE(Loading().interstitialShown);
  RunVisit();
  EXPECT_EQ(InterstitialShows(), 2);
}

TEST_F(LoadingScriptTest, WithAdsSwitchedOffNoInterstitialAndTheLevelStillLoads) {
  ResetWithSeed(3);
  MainMenuScript::selectedLevel = 5;
  ASSERT_TRUE(engine().LoadSceneNow("Boot"));
  Frames(5);  // no switch address is shipped (ads stay on) before the switch is forced
  ADSControl::adsSwitchedOff = true;
  engine().LoadScene("Loading");
  Frames(1);
  bool everShown = false;
  while (scene().name() == "Loading") {
    // Read before the frame runs, because that frame may leave the scene and take the script with
    // it.
    everShown = everShown || Loading().interstitialShown;
    Frames(1);
  }
  EXPECT_EQ(scene().name(), "5");
  EXPECT_FALSE(everShown);
  EXPECT_EQ(InterstitialShows(), 0);
}

}  // namespace
}  // namespace rb::test
