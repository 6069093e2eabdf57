/*
 * Checks how sources start and stop voices, the entries the engine's audio service lists while a
 * clip sounds. A source is built dormant, given its clip and flags, then brought to life;
 * afterwards the tests advance time and compare isPlaying with the voice list. The end of play
 * follows from real time, clip length and pitch, so a time scale of 0 does not hold it back.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

class AudioSourceTest : public test::EngineTest {
 protected:
  AudioClip* MakeClip(double seconds) {
    // The audio service takes ownership of the clip. The counter keeps names distinct, because
    // registering a name again replaces the clip found under it.
    return &engine().audio().Register(
        std::make_unique<AudioClip>("c" + std::to_string(++m_clips), seconds, 1000));
  }
  // A source built the way scene loading builds it: fields first, then the lifecycle.
  AudioSource& MakeSource(AudioClip* clip, bool playOnAwake = false, bool loop = false) {
    GameObject& o = scene().CreateDormant("Speaker");
    auto& s = o.AddComponent<AudioSource>();
    s.clip = clip;
    s.playOnAwake = playOnAwake;
    s.loop = loop;
    // Waking comes last because playOnAwake is acted on at the first enable; a flag set after this
    // call would be too late.
    scene().BringToLife(o);
    return s;
  }
  std::size_t Voices() { return engine().audio().Voices().size(); }

 private:
  int m_clips = 0;
};

TEST_F(AudioSourceTest, IsPlayingFollowsRealTimeAndClipLengthEvenWhenTimeStands) {
  // At pitch 2 a clip of 1.0 s lasts 0.5 s, so it is still playing at 0.4 s and over by 0.6 s.
  const struct {
    const char* what;
    float timeScale;
    float pitch;
    double stillPlayingAt, stoppedBy;
  } cases[] = {
      {"normal", 1, 1, 0.9, 1.1},
      {"time scale 0", 0, 1, 0.9, 1.1},
      {"double pitch halves the length", 1, 2, 0.4, 0.6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Reset();
    engine().time().SetTimeScale(k.timeScale);
    Frames(3);
    AudioSource& s = MakeSource(MakeClip(1.0));
    s.SetPitch(k.pitch);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    Seconds(k.stillPlayingAt);
    EXPECT_TRUE(s.isPlaying());
    Seconds(k.stoppedBy - k.stillPlayingAt);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Voices(), 0u);
  }
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
  AudioSource& s = MakeSource(MakeClip(0.1), false, true);
  s.Play();
  Seconds(5);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideTheMainClipAndPlayRestartsOnlyTheMainClip) {
  AudioSource& s = MakeSource(MakeClip(1.0));
  s.SetVolume(0.8f);
  s.Play();
  AudioClip* shot = MakeClip(0.3);
  s.PlayOneShot(shot, 0.5f);
  ASSERT_EQ(Voices(), 2u);
  // Volumes multiply: 0.8 of the source times 0.5 of the shot. The shot is second in the list
  // because it started second.
  EXPECT_FLOAT_EQ(engine().audio().Voices()[1].volume, 0.4f);
  EXPECT_EQ(engine().audio().Voices()[1].source.Get(), &s);

  Seconds(0.2);
  s.Play();  // restarts the main clip; the one-shot carries on
  // Play dropped the old main voice and appended a new one, which moves the shot to index 0. The
  // new voice starts at 0.2 s and ends at 1.2 s, so the checks below fall at 1.1 s and 1.3 s;
  // without the restart it would have ended at 1.0 s.
  const auto voices = engine().audio().Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, shot);
  EXPECT_DOUBLE_EQ(voices[1].start, engine().time().RealtimeSinceStartup());

  Seconds(0.9);
  EXPECT_TRUE(s.isPlaying()) << "main clip restarted 0.9 s ago";
  Seconds(0.2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
  // The 5 s clip is assigned but not started, so isPlaying can be true only because of the shot.
  AudioSource& s = MakeSource(MakeClip(5.0));
  s.PlayOneShot(MakeClip(0.5));
  EXPECT_TRUE(s.isPlaying());
  Seconds(0.6);
  EXPECT_FALSE(s.isPlaying());
  s.PlayOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsEverything) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivate" : "disable");
    AudioSource& s = MakeSource(MakeClip(1.0), false, true);
    s.Play();
    s.PlayOneShot(MakeClip(1.0));
    if (deactivate)
      s.gameObject().SetActive(false);
    else
      s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Voices(), 0u);
    s.Play();
    s.PlayOneShot(MakeClip(1.0));
    EXPECT_FALSE(s.isPlaying()) << "a source that is off does not start";
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeOnlyAtTheFirstEnable) {
  AudioSource& s = MakeSource(MakeClip(1.0), true);
  EXPECT_TRUE(s.isPlaying());
  s.SetEnabled(false);
  s.SetEnabled(true);
  EXPECT_FALSE(s.isPlaying());

  AudioSource& quiet = MakeSource(MakeClip(1.0), false);
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesNoVoices) {
  AudioSource& s = MakeSource(MakeClip(1.0), false, true);
  s.Play();
  scene().Destroy(&s.gameObject());
  // Destruction waits for the end of the frame, so one has to pass before the check; the clip
  // loops and would not end by itself.
  Frames(1);
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInRange) {
  AudioSource& s = MakeSource(MakeClip(1.0));
  const struct {
    // NaN compares false with both bounds, so a plain clamp would let it through; here it has to
    // become 0.
    float set, volume;
  } volumes[] = {{0.5f, 0.5f}, {2, 1}, {-1, 0}, {NAN, 0}};
  for (const auto& k : volumes) {
    s.SetVolume(k.set);
    EXPECT_EQ(s.volume(), k.volume) << k.set;
  }
  s.SetPitch(10);
  EXPECT_EQ(s.pitch(), AudioSource::kMaxPitch);
  s.SetPitch(-1);
  EXPECT_EQ(s.pitch(), AudioSource::kMinPitch);
}

}  // namespace
}  // namespace rb
