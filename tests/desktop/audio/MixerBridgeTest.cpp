/*
 * Checks how MixerBridge turns the engine's voices into mixer calls. Tests start, stop or change
 * voices through Audio, run frames so the bridge syncs, then read the recorded calls; nothing is
 * expected in the mixer until a frame has run. The recorder has no clock of its own, so a test
 * says when the device finished a sound, while the engine's clock decides when a voice ends.
 * Followed tells how many voices the bridge still tracks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/RecordingMixerBackend.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

using test::RecordingMixerBackend;
using Op = RecordingMixerBackend::Op;

// A headless engine with the bridge installed over a recording mixer; each Step ends with
// the bridge's sync, as in the window.
class MixerBridgeTest : public test::EngineTest {
 protected:
  MixerBridgeTest() {
    auto backend = std::make_unique<RecordingMixerBackend>();
    // Taken before the move below, which leaves backend empty; the bridge then owns the recorder,
    // so this pointer is good only while the bridge lives.
    m_mixer = backend.get();
    m_bridge = &engine().Install(std::make_unique<MixerBridge>(audio(), std::move(backend)));
  }

  Audio& audio() { return engine().audio(); }
  RecordingMixerBackend& mixer() { return *m_mixer; }
  MixerBridge& bridge() { return *m_bridge; }

  const AudioClip& Clip(const std::string& name, double seconds) {
    return audio().Register(std::make_unique<AudioClip>(name, seconds, 1000));
  }
  Audio::VoiceId Play(const AudioClip& clip, float volume = 1, bool loop = false, float pitch = 1) {
    return audio().Play(clip, volume, loop, nullptr, pitch);
  }

 private:
  RecordingMixerBackend* m_mixer = nullptr;
  MixerBridge* m_bridge = nullptr;
};

TEST_F(MixerBridgeTest, NewVoicesStartOnceWithTheListenerVolumeLoopAndPitch) {
  audio().SetListenerVolume(0.5f);
  Play(Clip("music", 20), 0.8f, true);
  Play(Clip("swing", 0.5), 1, false, 1.5f);
  Frames(1);
  const auto plays = mixer().Of(Op::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "music");
  // 0.8 from the voice times 0.5 from the listener.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1);
  EXPECT_EQ(plays[1].clip, "swing");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_FALSE(plays[1].loop);
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
  EXPECT_NE(plays[0].channel, plays[1].channel);

  Frames(5);
  EXPECT_EQ(mixer().Of(Op::Play).size(), 2u) << "a voice starts one channel, once";
  EXPECT_EQ(bridge().Followed(), 2);
}

TEST_F(MixerBridgeTest, ListenerVolumeChangesReachSoundingChannelsWithoutRestartingThem) {
  Play(Clip("music", 20), 0.5f, true);
  Frames(1);
  const int channel = mixer().Of(Op::Play).at(0).channel;
  Frames(1);
  EXPECT_TRUE(mixer().Of(Op::Volume).empty()) << "nothing changed, nothing sent";

  // Each value differs from the one before, so every pass must send a new volume: 0.1, then 0,
  // then 0.5.
  for (float listener : {0.2f, 0.0f, 1.0f}) {
    SCOPED_TRACE(listener);
    audio().SetListenerVolume(listener);
    Frames(1);
    const auto volumes = mixer().Of(Op::Volume);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back().channel, channel);
    EXPECT_FLOAT_EQ(volumes.back().volume, 0.5f * listener);
  }
  EXPECT_EQ(mixer().Of(Op::Play).size(), 1u);
  EXPECT_TRUE(mixer().Of(Op::Stop).empty()) << "muting keeps the music going, unheard";
}

// A voice the game stops must halt its channel, while one that reaches its end by itself gets no
// Stop, so that the device can play out its last samples. The bridge lets go of the voice either
// way.
TEST_F(MixerBridgeTest, StoppedVoicesAreHaltedAndFinishedOnesRingOut) {
  const struct {
    const char* what;
    bool loop;
    bool stop;         // stopped by the game after one frame
    double waitAfter;  // seconds run after that
    bool halted;
  } cases[] = {
      {"one-shot stopped early", false, true, 0, true},
      {"loop stopped", true, true, 0, true},
      {"one-shot that ran its course", false, false, 1.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is emptied per case, so the counts below concern this case's voice alone.
    mixer().calls.clear();
    const Audio::VoiceId id = Play(Clip("clip", 1), 1, c.loop);
    Frames(1);
    ASSERT_EQ(mixer().Of(Op::Play).size(), 1u);
    const int channel = mixer().Of(Op::Play)[0].channel;
    if (c.stop) audio().Stop(id);
    // In the last case 1.5 seconds outlast the 1 second clip; the stopped cases wait 0 seconds.
    Seconds(c.waitAfter);
    Frames(1);
    const auto stops = mixer().Of(Op::Stop);
    if (c.halted) {
      ASSERT_EQ(stops.size(), 1u);
      EXPECT_EQ(stops[0].channel, channel);
    } else {
      EXPECT_TRUE(stops.empty());
      // The recorder keeps a channel taken until told otherwise, so the test plays the device's
      // part and frees it.
      mixer().Finish(channel);
    }
    EXPECT_EQ(bridge().Followed(), 0);
  }
}

TEST_F(MixerBridgeTest, VoicesThatStartAndEndBetweenTwoFramesNeverReachTheMixer) {
  const struct {
    const char* what;
    double seconds;
    bool stop;
  } cases[] = {
      {"played and stopped in one frame", 5, true},
      {"shorter than a frame", 0.005, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The voice is created between syncs, and by the next one it has been stopped or has run out,
    // so not even a Play may be recorded.
    const Audio::VoiceId id = Play(Clip("blip", c.seconds));
    if (c.stop) audio().Stop(id);
    Frames(2);
    EXPECT_TRUE(mixer().calls.empty());
    EXPECT_EQ(bridge().Followed(), 0);
  }
}

TEST_F(MixerBridgeTest, TheSameClipFiredTwiceInOneFrameSoundsTwiceAndStopsOneForOne) {
  const AudioClip& step = Clip("step", 2);
  const Audio::VoiceId first = Play(step);
  Play(step);
  Frames(1);
  const auto plays = mixer().Of(Op::Play);
  ASSERT_EQ(plays.size(), 2u);
  // Both voices share one clip, so a bridge that matched by clip could halt both or the wrong
  // count; exactly one Stop is expected, and a further frame must not repeat it.
  audio().Stop(first);
  Frames(1);
  ASSERT_EQ(mixer().Of(Op::Stop).size(), 1u);
  EXPECT_EQ(bridge().Followed(), 1);
  Frames(1);
  EXPECT_EQ(mixer().Of(Op::Stop).size(), 1u);
}

// The device can finish a sound a little before the engine's clock says so and give its
// channel to the next sound; the old voice's end must then leave the new sound alone.
TEST_F(MixerBridgeTest, AChannelTheMixerReusedIsNotStoppedForItsOldVoice) {
  const Audio::VoiceId old = Play(Clip("long", 5));
  Frames(1);
  const int channel = mixer().Of(Op::Play).at(0).channel;
  // Frees the channel in the recorder while the engine still holds the old voice. As the lowest
  // free channel is handed out first, the next clip gets the same number.
  mixer().Finish(channel);
  Play(Clip("next", 5));
  Frames(1);
  // The premise of the test: without the reuse, the missing Stop below would prove nothing.
  ASSERT_EQ(mixer().Of(Op::Play).at(1).channel, channel);
  audio().Stop(old);
  Frames(1);
  EXPECT_TRUE(mixer().Of(Op::Stop).empty());
  EXPECT_EQ(bridge().Followed(), 1);
}

TEST_F(MixerBridgeTest, PausedNothingStartsAndWhatEndedMeanwhileIsHaltedNotResumed) {
  Play(Clip("music", 20), 1, true);
  Play(Clip("shout", 0.5));
  Frames(1);
  bridge().SetPaused(true);
  // Repeated on purpose: only a change of state may reach the mixer, so one Pause is recorded.
  bridge().SetPaused(true);
  EXPECT_EQ(mixer().Of(Op::Pause).size(), 1u);
  Play(Clip("coin", 30));
  // Voices keep ageing while the mixer is paused. One second outlasts the 0.5 second shout, but
  // not the 30 second coin, which therefore starts after resume.
  Seconds(1);
  EXPECT_EQ(mixer().Of(Op::Play).size(), 2u) << "nothing starts while paused";
  const auto stops = mixer().Of(Op::Stop);
  ASSERT_EQ(stops.size(), 1u) << "the shout ended while held: it must not play on after resume";
  EXPECT_EQ(stops[0].channel, mixer().Of(Op::Play)[1].channel);

  bridge().SetPaused(false);
  EXPECT_EQ(mixer().Of(Op::Resume).size(), 1u);
  Frames(1);
  const auto plays = mixer().Of(Op::Play);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[2].clip, "coin");
}

TEST_F(MixerBridgeTest, AVoiceTheMixerCannotPlayIsNotRetriedEveryFrame) {
  mixer().refused.insert("broken");
  const Audio::VoiceId id = Play(Clip("broken", 20), 1, true);
  Frames(3);
  // The refused attempt is itself recorded as a Play with channel -1, so a count of 1 over three
  // frames means one try and no more.
  EXPECT_EQ(mixer().Of(Op::Play).size(), 1u);
  audio().Stop(id);
  Frames(1);
  EXPECT_TRUE(mixer().Of(Op::Stop).empty()) << "no channel to stop";
  EXPECT_EQ(bridge().Followed(), 0);
}

}  // namespace
}  // namespace rb
