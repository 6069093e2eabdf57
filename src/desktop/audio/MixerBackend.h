#pragma once

namespace rb {

class AudioClip;

/// The few mixer operations the engine's voices need, between "what should sound"
/// (MixerBridge) and a real mixer (SdlMixerBackend), so the bridge can be tested with a
/// recording fake. Main thread only. Channels are the backend's own small integers.
class MixerBackend {
 public:
  virtual ~MixerBackend() = default;
  /// Starts `clip` from its beginning on a free channel at `volume` (0..1), played `pitch`
  /// times faster (and higher), repeating until stopped when `loop`. The channel, or -1
  /// when the clip cannot be played (empty, unconvertible, no channel left).
  virtual int Play(const AudioClip& clip, float pitch, bool loop, float volume) = 0;
  /// Volume 0..1 of a channel Play returned.
  virtual void SetVolume(int channel, float volume) = 0;
  /// Silences a channel at once; one that already finished is ignored.
  virtual void Stop(int channel) = 0;
  /// Holds (true) or resumes (false) every channel where it is.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace rb
