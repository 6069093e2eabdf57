#pragma once

namespace rb {

class Engine;

/// Installs the audio service (clips from assets/sounds), the AudioSource component and sound
/// clips as an asset kind fields may name.
void InstallAudioModule(Engine& engine);

}  // namespace rb
