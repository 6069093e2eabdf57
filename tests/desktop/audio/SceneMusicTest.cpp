/*
 * Checks the music of the menu and of the level scenes from the scene down to the mixer calls.
 * Each fixture installs a MixerBridge over a recording mixer in its constructor, before any scene
 * loads, so the first Play is caught. A test then loads a scene, runs frames to let the bridge
 * sync, and reads the record through OnlyPlayOf.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/RecordingMixerBackend.h"
#include "menu/MenuFixture.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Assets.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

using test::RecordingMixerBackend;
using Op = RecordingMixerBackend::Op;

constexpr float kMusicSourceVolume = 0.6f;  // the scenes' "Music" AudioSource volume

test::RecordingMixerBackend& InstallRecordingMixer(Engine& engine) {
  auto backend = std::make_unique<RecordingMixerBackend>();
  // Bound before the pointer is moved into the bridge. The engine owns the bridge and the bridge
  // the recorder, so the reference must not be used once the engine has let go of them.
  RecordingMixerBackend& mixer = *backend;
  engine.Install(std::make_unique<MixerBridge>(engine.audio(), std::move(backend)));
  return mixer;
}

// The one Play of `clip`, which must loop.
RecordingMixerBackend::Call OnlyPlayOf(const RecordingMixerBackend& mixer,
                                       const std::string& clip) {
  // With no match this stays a default Call with channel -1 and loop false, so both expectations
  // fail but the test goes on; with several matches the last one is returned.
  RecordingMixerBackend::Call found;
  int count = 0;
  for (const auto& c : mixer.Of(Op::Play))
    if (c.clip == clip) {
      found = c;
      ++count;
    }
  EXPECT_EQ(count, 1) << clip;
  EXPECT_TRUE(found.loop) << clip;
  return found;
}

class MenuMusicTest : public test::MenuFixture {
 protected:
  MenuMusicTest() : mixer(InstallRecordingMixer(engine())) {}
  RecordingMixerBackend& mixer;
};

TEST_F(MenuMusicTest, TheMenuLoopsItsMusicAtTheSavedMusicVolumeOrSilentWhenMuted) {
  const struct {
    const char* what;
    int mute;
    float listener;
  } cases[] = {{"music 0.3", 0, 0.3f}, {"muted", 1, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the second case would also see the first case's Play and count two.
    mixer.calls.clear();
    LoadMenu([&](SettingsStore& store) {
      test::SeedFirstRun(store);  // not a first start, which would reset "Music"
      // Expected at the mixer: 0.6 * 0.3 = 0.18 when not muted, and 0 when muted, although the
      // saved volume is the same in both cases.
      store.SetFloat(keys::kMusic, 0.3f);
      store.SetInt(keys::kMute, c.mute);
    });
    Frames(1);
    // Muted, the music still plays, unheard, so unmuting picks it up where it is.
    EXPECT_FLOAT_EQ(OnlyPlayOf(mixer, "music_menu").volume, kMusicSourceVolume * c.listener);
  }
}

TEST_F(MenuMusicTest, LeavingTheMenuStopsItsMusic) {
  LoadMenu();
  // The channel has to be noted while the music plays, since the Stop recorded later names only a
  // channel and no clip.
  const int channel = OnlyPlayOf(mixer, "music_menu").channel;
  engine().LoadScene("Loading");
  Frames(1);
  const auto stops = mixer.Of(Op::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].channel, channel);
}

class LevelMusicTest : public test::EngineTest {
 protected:
  LevelMusicTest() : mixer(InstallRecordingMixer(engine())) { test::ResetGameStatics(); }
  // Shutting down here, and not in the base class, lets the scenes go before the statics are
  // reset; the constructor's reset covers whatever an earlier test left behind.
  ~LevelMusicTest() override {
    ShutDown();
    test::ResetGameStatics();
  }
  RecordingMixerBackend& mixer;
};

TEST_F(LevelMusicTest, EveryLevelSceneLoopsTheLevelMusicAtTheListenerVolume) {
  RegisterGameComponents(engine().components());
  engine().assets().RegisterScene("Menu", [](Scene&) {});
  test::SeedFirstRun(engine().settings());
  // As the loading screen leaves it for a player whose "Music" is 0.5.
  engine().audio().SetListenerVolume(0.5f);
  for (const char* name : {"1", "Fixture"}) {
    SCOPED_TRACE(name);
    mixer.calls.clear();
    // On failure the last log line is printed as the reason, and the test ends, since without a
    // scene there is no music to check.
    ASSERT_TRUE(engine().LoadSceneNow(name)) << logLines().Lines().back().text;
    Frames(2);
    const auto play = OnlyPlayOf(mixer, "music_level");
    EXPECT_FLOAT_EQ(play.volume, kMusicSourceVolume * 0.5f);
  }
}

}  // namespace
}  // namespace rb
