/*
 * Installs sound into an engine. The service goes in first because the asset resolver holds a
 * reference to it, and uses that to look up a clip by name.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/Assets.h"

namespace rb {

void InstallAudioModule(Engine& engine) {
  Audio& audio = engine.Install(std::make_unique<Audio>(
      engine.time(), engine.log(), engine.options().assetsDir / "sounds"));
  engine.components().Register<AudioSource>("AudioSource");
  engine.assets().RegisterKind<AudioClip>(
      [&audio](std::string_view name, std::string& error) { return audio.FindClip(name, error); });
}

}  // namespace rb
