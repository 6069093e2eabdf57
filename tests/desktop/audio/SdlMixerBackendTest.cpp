#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/audio/DesktopAudio.h"
#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/SdlMixerBackend.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// SDL reads SDL_AUDIODRIVER when its audio starts, so each test names the driver it wants
// and puts the variable back afterwards.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (m_old)
      setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> m_old;
};

constexpr const char* kNoSuchDriver = "rb-no-such-driver";

// A tone, so the converted sound is not all zeros.
std::unique_ptr<AudioClip> Tone(const std::string& name, double seconds, int rate = 22050,
                                int channels = 1) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  return std::make_unique<AudioClip>(name, rate, channels, std::move(samples));
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(SdlMixerBackend, OpensTheDummyDevicePlaysLoopsStopsAndPauses) {
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  EXPECT_GT(mixer->Frequency(), 0);
  EXPECT_GE(mixer->OutputChannels(), 1);
  EXPECT_EQ(mixer->Channels(), SdlMixerBackend::kFirstChannels);

  const auto shortTone = Tone("blip", 0.05);
  const auto loopTone = Tone("hum", 0.05, 11025, 2);
  const int once = mixer->Play(*shortTone, 1, false, 1);
  const int looped = mixer->Play(*loopTone, 1, true, 0.5f);
  ASSERT_GE(once, 0);
  ASSERT_GE(looped, 0);
  EXPECT_NE(once, looped);
  EXPECT_TRUE(mixer->IsPlaying(once));
  EXPECT_TRUE(mixer->IsPlaying(looped));

  // The dummy device consumes sound in real time: well past its length the one-shot is
  // done, and the loop goes on.
  Wait(0.5);
  EXPECT_FALSE(mixer->IsPlaying(once));
  EXPECT_TRUE(mixer->IsPlaying(looped));
  mixer->Stop(looped);
  EXPECT_FALSE(mixer->IsPlaying(looped));

  mixer->SetPaused(true);
  const int held = mixer->Play(*shortTone, 1, false, 1);
  ASSERT_GE(held, 0);
  Wait(0.5);
  EXPECT_TRUE(mixer->IsPlaying(held)) << "a paused channel keeps its sound";
  mixer->SetPaused(false);
  Wait(0.5);
  EXPECT_FALSE(mixer->IsPlaying(held));
}

TEST(SdlMixerBackend, ConvertsEachClipOncePerPitchAndRefusesEmptyClips) {
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  const auto tone = Tone("tone", 0.2);
  for (float pitch : {1.0f, 1.0f, 2.0f, 2.0f, 0.5f})
    ASSERT_GE(mixer->Play(*tone, pitch, false, 1), 0);
  EXPECT_EQ(mixer->CachedSounds(), 3);

  const AudioClip empty("empty", 0.0);
  EXPECT_EQ(mixer->Play(empty, 1, true, 1), -1);
}

TEST(SdlMixerBackend, GrowsItsChannelsWhenEveryOneIsTaken) {
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  const auto tone = Tone("tone", 0.05);
  std::vector<int> channels;
  for (int i = 0; i < SdlMixerBackend::kFirstChannels + 1; ++i)
    channels.push_back(mixer->Play(*tone, 1, true, 1));
  EXPECT_EQ(channels.back(), SdlMixerBackend::kFirstChannels);
  EXPECT_GT(mixer->Channels(), SdlMixerBackend::kFirstChannels);
  for (int c : channels) EXPECT_TRUE(mixer->IsPlaying(c)) << c;
}

TEST(SdlMixerBackend, SaysWhyWhenThereIsNoDevice) {
  ScopedAudioDriver driver(kNoSuchDriver);
  std::string why;
  EXPECT_FALSE(SdlMixerBackend::Open(why));
  EXPECT_FALSE(why.empty());
}

class DesktopAudioTest : public test::EngineTest {
 protected:
  void PlayMusic() {
    const AudioClip& clip = engine().audio().Register(Tone("music", 0.5));
    engine().audio().Play(clip, 1, true, nullptr);
  }
};

TEST_F(DesktopAudioTest, WithoutADeviceOneLineSaysSoAndTheGameRunsSilent) {
  ScopedAudioDriver driver(kNoSuchDriver);
  MixerBridge& bridge = InstallDesktopAudio(engine());
  EXPECT_FALSE(bridge.Audible());
  ASSERT_EQ(logLines().Lines().size(), 1u);
  const std::string& line = logLines().Lines()[0].text;
  EXPECT_EQ(line.rfind("No audio device: ", 0), 0u) << line;
  EXPECT_NE(line.find("; the game runs silent"), std::string::npos) << line;
  EXPECT_GT(line.size(), std::string("No audio device: ; the game runs silent").size())
      << "with SDL's reason";
  PlayMusic();
  Frames(3);
  EXPECT_EQ(engine().Find<MixerBridge>(), &bridge);
  EXPECT_EQ(logLines().Lines().size(), 1u);
}

TEST_F(DesktopAudioTest, WithTheDummyDeviceTheEnginesVoicesPlay) {
  ScopedAudioDriver driver("dummy");
  MixerBridge& bridge = InstallDesktopAudio(engine());
  EXPECT_TRUE(bridge.Audible());
  PlayMusic();
  Frames(3);
  EXPECT_EQ(bridge.Followed(), 1);
  EXPECT_TRUE(logLines().Lines().empty()) << logLines().Lines()[0].text;
  ShutDown();  // closes the device while the driver variable still names the dummy
}

}  // namespace
}  // namespace rb
