#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/EngineSystem.h"

namespace rb {

class MixerBackend;

/// Makes the engine's voices (Audio::Voices) heard through a MixerBackend: once a frame, at
/// EndFrame (after destroys and a scene load, so everything the frame started or stopped is
/// seen), it starts a channel for every new voice, halts the channels of voices that were
/// stopped, and sets each channel's volume to the voice's volume times the listener volume
/// (so the game's mute and "Music" settings reach every sound as they change).
///
/// A voice is heard from the frame it is first seen, from the clip's beginning. One that
/// ends by itself is left to ring out on its channel (the device plays a little behind the
/// engine's clock), never cut. A voice started and stopped between two syncs is never heard.
/// While paused nothing new starts; voices still sounding on resume start then.
///
/// Owned by the engine: install with engine.Install(std::make_unique<MixerBridge>(...)), or
/// through InstallDesktopAudio, which also opens the device. Main thread only.
class MixerBridge : public EngineSystem {
 public:
  /// `backend` may be null: the game then runs silent and Sync does nothing.
  MixerBridge(Audio& audio, std::unique_ptr<MixerBackend> backend);
  ~MixerBridge() override;
  MixerBridge(const MixerBridge&) = delete;
  MixerBridge& operator=(const MixerBridge&) = delete;

  /// Brings the mixer in line with the voices sounding now.
  void Sync();
  /// Holds every sound where it is (the window lost focus) or lets it go on.
  void SetPaused(bool paused);
  bool Paused() const { return m_paused; }
  /// False when there is no device and nothing is heard.
  bool Audible() const { return m_backend != nullptr; }
  /// Voices the bridge has handed to the mixer and still follows.
  int Followed() const { return static_cast<int>(m_playing.size()); }

  void EndFrame(Scene& scene) override;

 private:
  struct Playing {
    Audio::Voice voice;
    int channel;  // -1: the mixer could not play it; kept so it is not retried every frame
    float volume;
  };
  void StopGone(const std::vector<Audio::Voice>& voices, std::vector<bool>& matched);
  void StartNew(const std::vector<Audio::Voice>& voices, const std::vector<bool>& matched);
  void Forget(int channel);

  Audio& m_audio;
  std::unique_ptr<MixerBackend> m_backend;
  std::vector<Playing> m_playing;
  bool m_paused = false;
};

}  // namespace rb
