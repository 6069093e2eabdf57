/*
 * Checks the audio service's listener volume and its lookup of clips by name. A name is resolved
 * from registered clips or from a WAV file in the sounds folder, and the outcome, found or not, is
 * kept, so a repeated lookup neither needs the file nor logs again.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"
#include "support/WavFile.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

class AudioTest : public test::EngineTest {
 protected:
  void UseSoundsDir() {
    EngineOptions options;
    options.assetsDir = tempDir();
    // The assets directory is an engine option, so it takes a Reset to set it, ahead of any
    // lookup.
    Reset(options);
    fs::create_directories(tempDir() / "sounds");
  }
  int Errors() { return test::ErrorCount(logLines()); }
};

TEST_F(AudioTest, ListenerVolumeIsClamped) {
  const struct {
    float set, expected;
  } cases[] = {{0.4f, 0.4f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};
  for (const auto& k : cases) {
    engine().audio().SetListenerVolume(k.set);
    EXPECT_EQ(engine().audio().ListenerVolume(), k.expected) << k.set;
  }
}

TEST_F(AudioTest, ClipLoadsOnceAndCaches) {
  UseSoundsDir();
  test::WriteWav(tempDir() / "sounds" / "hit.wav", test::SilentWav(250));
  AudioClip* clip = engine().audio().Clip("hit");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "hit");
  EXPECT_DOUBLE_EQ(clip->length(), 0.25);
  fs::remove(tempDir() / "sounds" / "hit.wav");
  EXPECT_EQ(engine().audio().Clip("hit"), clip) << "served from the cache";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AudioTest, MissingBrokenAndEscapingNamesGiveNullAndOneErrorEach) {
  UseSoundsDir();
  std::ofstream(tempDir() / "sounds" / "broken.wav") << "not a wave";
  // A real file just outside the sounds folder: only the name check keeps it out.
  test::WriteWav(tempDir() / "outside.wav", test::SilentWav(10));
  test::WriteWav(tempDir() / "sounds" / "ok.wav", test::SilentWav(10));
  for (const char* name : {"absent", "broken", "../outside", "sub/ok", "sub\\ok", "..", ""}) {
    logLines().Clear();
    EXPECT_EQ(engine().audio().Clip(name), nullptr) << name;
    // The second lookup must stay silent: code that asks for a missing sound again and again would
    // otherwise flood the log.
    EXPECT_EQ(engine().audio().Clip(name), nullptr) << name;
    EXPECT_EQ(Errors(), 1) << name;
  }
}

TEST_F(AudioTest, RegisteredClipsAreFoundByName) {
  AudioClip& first = engine().audio().Register(std::make_unique<AudioClip>("beep", 0.1));
  EXPECT_EQ(engine().audio().Clip("beep"), &first);
  // The newer clip takes over the name, but the first must live on, since sources hold clips by
  // raw pointer and may still be playing it.
  AudioClip& second = engine().audio().Register(std::make_unique<AudioClip>("beep", 0.2));
  EXPECT_EQ(engine().audio().Clip("beep"), &second);
  EXPECT_DOUBLE_EQ(first.length(), 0.1) << "the replaced clip stays alive";
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace rb
