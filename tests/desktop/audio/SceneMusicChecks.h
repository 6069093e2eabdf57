#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/RecordingMixerBackend.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace rb::test {

/// The volume of the scenes' "Music" AudioSource.
inline constexpr float kMusicSourceVolume = 0.6f;

/// Installs a MixerBridge over a RecordingMixerBackend and hands back the recorder.
inline RecordingMixerBackend& InstallRecordingMixer(Engine& engine) {
  auto backend = std::make_unique<RecordingMixerBackend>();
  RecordingMixerBackend& mixer = *backend;
  engine.Install(std::make_unique<MixerBridge>(engine.audio(), std::move(backend)));
  return mixer;
}

/// The one Play of `clip`, which must loop (a failed expectation otherwise).
inline RecordingMixerBackend::Call OnlyPlayOf(const RecordingMixerBackend& mixer,
                                              const std::string& clip) {
  RecordingMixerBackend::Call found;
  int count = 0;
  for (const auto& c : mixer.Of(RecordingMixerBackend::Op::Play))
    if (c.clip == clip) {
      found = c;
      ++count;
    }
  EXPECT_EQ(count, 1) << clip;
  EXPECT_TRUE(found.loop) << clip;
  return found;
}

}  // namespace rb::test
