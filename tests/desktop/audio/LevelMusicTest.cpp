/*
 * Loads level scenes in a headless engine and checks, through a recording mixer, that each starts
 * its looping music once at the source volume times the listener volume.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "desktop/audio/SceneMusicChecks.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Assets.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

using test::InstallRecordingMixer;
using test::kMusicSourceVolume;
using test::OnlyPlayOf;
using test::RecordingMixerBackend;

class LevelMusicTest : public test::EngineTest {
 protected:
  LevelMusicTest() : mixer(InstallRecordingMixer(engine())) { test::ResetGameStatics(); }
  // The engine is shut down first, so its scenes are gone before the game's statics are reset for
  // the next test.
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
    // Drops the previous scene's calls; otherwise its Play of the same clip would be counted too
    // and OnlyPlayOf would fail.
    mixer.calls.clear();
    ASSERT_TRUE(engine().LoadSceneNow(name)) << logLines().Lines().back().text;
    Frames(2);
    const auto play = OnlyPlayOf(mixer, "music_level");
    // 0.6 * 0.5 gives 0.3.
    EXPECT_FLOAT_EQ(play.volume, kMusicSourceVolume * 0.5f);
  }
}

}  // namespace
}  // namespace rb
