/*
 * Runs InstallDesktopAudio against real SDL under two driver names, one that cannot open and one
 * that is SDL's silent dummy. In both cases the bridge is installed in the engine; what differs is
 * whether it is audible, whether a log line appears and whether it follows voices.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/audio/DesktopAudio.h"
#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/SdlAudioTesting.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

using test::kNoSuchDriver;
using test::ScopedAudioDriver;
using test::Tone;

class DesktopAudioTest : public test::EngineTest {
 protected:
  // The clip lasts half a second but loops, so its voice is still there after the frames that
  // follow.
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
  // Longer than the two fixed pieces together, so some text must stand between them.
  EXPECT_GT(line.size(), std::string("No audio device: ; the game runs silent").size())
      << "with SDL's reason";
  PlayMusic();
  Frames(3);
  EXPECT_EQ(engine().Find<MixerBridge>(), &bridge);
  // Still the single line from the install: playing music without a device adds no further ones.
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
