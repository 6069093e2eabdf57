/*
 * Covers MixerBridge with a null backend: pausing, resuming and syncing must all work without a
 * mixer, and no voice is followed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desktop/audio/MixerBackend.h"
#include "desktop/audio/MixerBridge.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// The bridge as the window installs it when no audio device opened.
class SilentMixerBridgeTest : public test::EngineTest {};

TEST_F(SilentMixerBridgeTest, WithoutABackendTheGameRunsOnUnheard) {
  MixerBridge& bridge = engine().Install(std::make_unique<MixerBridge>(engine().audio(), nullptr));
  EXPECT_FALSE(bridge.Audible());
  const AudioClip& clip =
      engine().audio().Register(std::make_unique<AudioClip>("music", 20.0, 1000));
  // A looping voice does not end by itself, so it must still be listed after the frames below.
  engine().audio().Play(clip, 1, true, nullptr);
  bridge.SetPaused(true);
  bridge.SetPaused(false);
  Frames(3);
  EXPECT_EQ(bridge.Followed(), 0);
  EXPECT_EQ(engine().audio().Voices().size(), 1u) << "the engine keeps its voices all the same";
}

}  // namespace
}  // namespace rb
