/*
 * Loads the menu with chosen saved settings and reads from a recording mixer what its music did.
 * The saved volume and mute flag have to be in the store before the menu loads, which is why they
 * are written in the callback given to LoadMenu.
 */
#include <gtest/gtest.h>

#include "desktop/audio/SceneMusicChecks.h"
#include "menu/MenuFixture.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

using test::RecordingMixerBackend;
using Op = RecordingMixerBackend::Op;
using test::InstallRecordingMixer;
using test::kMusicSourceVolume;
using test::OnlyPlayOf;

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
    // Each pass loads the menu anew, and OnlyPlayOf accepts only one Play in the record.
    mixer.calls.clear();
    LoadMenu([&](SettingsStore& store) {
      test::SeedFirstRun(store);  // not a first start, which would reset "Music"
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
  // Read before leaving, so the later Stop can be tied to the very channel the music started on.
  const int channel = OnlyPlayOf(mixer, "music_menu").channel;
  engine().LoadScene("Loading");
  // The scene change and the bridge's sync both happen within this one frame.
  Frames(1);
  const auto stops = mixer.Of(Op::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].channel, channel);
}

}  // namespace
}  // namespace rb
