#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "desktop/audio/MixerBackend.h"

namespace rb {

class Log;

/// The MixerBackend over SDL_mixer on the default audio device. Each clip is converted once
/// per pitch to the device's format (a clip at pitch p is the same samples taken as recorded
/// at p times their rate, resampled to the device) and kept until the backend goes; pitch
/// is honoured to 1 Hz of source rate, which is finer than anyone hears. Channels grow from
/// kFirstChannels to kMaxChannels as voices pile up. Sounds are kept by clip address, so the
/// clips played must outlive the backend (the Audio service's do: it keeps every clip until
/// it goes, after the front end). One per process (SDL_mixer is global); main thread only.
class SdlMixerBackend : public MixerBackend {
 public:
  /// Device rate asked for, in Hz; the device may give another, which Frequency() tells.
  static constexpr int kFrequency = 44100;
  /// Output frames per device buffer: ~23 ms at 44.1 kHz, short enough that a hit is heard
  /// with its blow, long enough not to crackle on a busy two-core machine.
  static constexpr int kBufferFrames = 1024;
  static constexpr int kFirstChannels = 32;
  static constexpr int kMaxChannels = 256;

  /// Starts SDL audio and opens the device; nullptr with SDL's reason in `why` when there is
  /// none (no sound card, SDL_AUDIODRIVER naming a driver that is not there). `log`, when
  /// given, must outlive the backend: a clip that cannot be converted is reported there once.
  static std::unique_ptr<SdlMixerBackend> Open(std::string& why, Log* log = nullptr);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  int Play(const AudioClip& clip, float pitch, bool loop, float volume) override;
  void SetVolume(int channel, float volume) override;
  void Stop(int channel) override;
  void SetPaused(bool paused) override;

  /// Whether a channel holds a sound (a paused one still does).
  bool IsPlaying(int channel) const;
  /// Converted sounds kept, one per clip and pitch.
  int CachedSounds() const { return static_cast<int>(m_sounds.size()); }
  /// Mixing channels allocated now.
  int Channels() const { return m_channels; }
  /// The device's rate in Hz and its output channels (1 mono, 2 stereo, ...).
  int Frequency() const { return m_frequency; }
  int OutputChannels() const { return m_outputChannels; }

 private:
  struct Sound;
  SdlMixerBackend(Log* log, int frequency, unsigned short format, int outputChannels);
  /// The clip converted as recorded at `sourceRate` Hz, or nullptr (reported once).
  Sound* SoundFor(const AudioClip& clip, int sourceRate);
  int FreeChannel();

  Log* m_log;
  int m_frequency;
  unsigned short m_format;  // SDL_AudioFormat
  int m_outputChannels;
  int m_channels = 0;
  bool m_paused = false;
  // Null entries remember clips that could not be converted.
  std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Sound>> m_sounds;
};

}  // namespace rb
