/*
 * Connects the engine's audio to SDL's mixer through a MixerBridge, whether or not a device could
 * be opened.
 */
#include "desktop/audio/DesktopAudio.h"

#include <memory>
#include <string>

#include "desktop/audio/MixerBridge.h"
#include "desktop/audio/SdlMixerBackend.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace rb {

MixerBridge& InstallDesktopAudio(Engine& engine) {
  std::string why;
  std::unique_ptr<SdlMixerBackend> backend = SdlMixerBackend::Open(why, &engine.log());
  if (!backend) {
    if (why.empty()) why = "SDL gave no reason";
    engine.log().Warning("No audio device: " + why + "; the game runs silent");
  }
  // A null backend is passed on as it is: the bridge's Sync then returns at once.
  return engine.Install(std::make_unique<MixerBridge>(engine.audio(), std::move(backend)));
}

}  // namespace rb
