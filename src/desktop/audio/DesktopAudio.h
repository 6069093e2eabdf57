#pragma once

namespace rb {

class Engine;
class MixerBridge;

/// Opens the audio device and installs a MixerBridge over it as an engine service (so
/// engine.Find<MixerBridge>() reaches it, e.g. to pause on focus loss). Without a device it
/// logs one warning, "No audio device: <SDL's reason>; the game runs silent", and installs a
/// silent bridge: the game plays on, unheard. Call once, after the engine's modules are
/// installed (the bridge reads engine.audio()) and before the first frame.
MixerBridge& InstallDesktopAudio(Engine& engine);

}  // namespace rb
