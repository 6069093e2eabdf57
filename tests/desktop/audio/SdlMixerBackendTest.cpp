/*
 * Drives SdlMixerBackend on SDL's real mixer code, with the dummy driver in place of a sound card.
 * Open either returns a backend or fills in why it could not. Each test names its driver before
 * calling Open, and the timing checks wait in real time because the device runs on its own clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/audio/SdlAudioTesting.h"
#include "desktop/audio/SdlMixerBackend.h"
#include "platform/audio/AudioClip.h"

namespace rb {
namespace {

using test::kNoSuchDriver;
using test::ScopedAudioDriver;
using test::Tone;

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(SdlMixerBackendTest, OpensTheDummyDevicePlaysLoopsStopsAndPauses) {
  // Declared before the mixer and so destroyed after it: the device closes while the variable
  // still names the dummy.
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  EXPECT_GT(mixer->Frequency(), 0);
  EXPECT_GE(mixer->OutputChannels(), 1);
  EXPECT_EQ(mixer->Channels(), SdlMixerBackend::kFirstChannels);

  const auto shortTone = Tone("blip", 0.05);
  // Another rate and two channels, unlike the first tone, so clips of different formats play side
  // by side.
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
  // Playing while paused still hands out a channel. The sound lasts 0.05 seconds, so it would be
  // long over after the wait if the pause did not hold it.
  const int held = mixer->Play(*shortTone, 1, false, 1);
  ASSERT_GE(held, 0);
  Wait(0.5);
  EXPECT_TRUE(mixer->IsPlaying(held)) << "a paused channel keeps its sound";
  mixer->SetPaused(false);
  Wait(0.5);
  EXPECT_FALSE(mixer->IsPlaying(held));
}

TEST(SdlMixerBackendTest, ConvertsEachClipOncePerPitchAndRefusesEmptyClips) {
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  const auto tone = Tone("tone", 0.2);
  for (float pitch : {1.0f, 1.0f, 2.0f, 2.0f, 0.5f})
    ASSERT_GE(mixer->Play(*tone, pitch, false, 1), 0);
  // Five plays at the pitches 1, 2 and 0.5 leave three converted sounds; the repeats reuse theirs.
  EXPECT_EQ(mixer->CachedSounds(), 3);

  const AudioClip empty("empty", 0.0);
  // Looping is asked for here, yet a clip without samples still gets -1 and no channel.
  EXPECT_EQ(mixer->Play(empty, 1, true, 1), -1);
}

TEST(SdlMixerBackendTest, GrowsItsChannelsWhenEveryOneIsTaken) {
  ScopedAudioDriver driver("dummy");
  std::string why;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(why);
  ASSERT_TRUE(mixer) << why;
  const auto tone = Tone("tone", 0.05);
  std::vector<int> channels;
  // Looping keeps each short tone on its channel, so none frees up on the way. Channels count from
  // 0, so the one extra play lands on index kFirstChannels, just past the first set.
  for (int i = 0; i < SdlMixerBackend::kFirstChannels + 1; ++i)
    channels.push_back(mixer->Play(*tone, 1, true, 1));
  EXPECT_EQ(channels.back(), SdlMixerBackend::kFirstChannels);
  EXPECT_GT(mixer->Channels(), SdlMixerBackend::kFirstChannels);
  // Growing must not cut off the sounds already playing.
  for (int c : channels) EXPECT_TRUE(mixer->IsPlaying(c)) << c;
}

TEST(SdlMixerBackendTest, SaysWhyWhenThereIsNoDevice) {
  ScopedAudioDriver driver(kNoSuchDriver);
  std::string why;
  EXPECT_FALSE(SdlMixerBackend::Open(why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace rb
