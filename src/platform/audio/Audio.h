#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class Time;
class Log;

/// The audio service: listener volume, the clip library and the voices now sounding, for a
/// mixer to render. Voices run on real time, so pausing the game (time scale 0) does not
/// stretch or stop sounds. Owned by the engine (engine.audio()); main thread only.
class Audio {
 public:
  /// One sounding clip. `start` is in real seconds since launch.
  struct Voice {
    const AudioClip* clip = nullptr;
    double start = 0;
    float volume = 1;
    bool loop = false;
    Handle<Component> source;
    /// Playback speed factor; a voice lasts clip length / pitch.
    float pitch = 1;
  };
  /// Names a started voice; 0 never does.
  using VoiceId = std::uint64_t;

  /// Clips are looked up as `<soundsDir>/<name>.wav`.
  Audio(Time& time, Log& log, std::filesystem::path soundsDir);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// Master volume, 0..1.
  float ListenerVolume() const { return m_listenerVolume; }
  /// Clamped to 0..1; NaN counts as 0.
  void SetListenerVolume(float volume);

  /// The clip named `name` (no extension), loaded on first use and kept. nullptr with one
  /// error line (the first time) when the file is missing or broken, or when the name could
  /// leave the sounds folder ('/', '\\', "..") — names come from data files.
  AudioClip* Clip(std::string_view name);
  /// Like Clip, but says what is wrong in `error` instead of logging it (for loaders that
  /// report the problem in their own error line).
  AudioClip* FindClip(std::string_view name, std::string& error);
  /// Adds a generated or test clip under its own name; it replaces an earlier clip of that
  /// name for later lookups, while pointers to the earlier one stay valid.
  AudioClip& Register(std::unique_ptr<AudioClip> clip);

  /// Real seconds since launch, the clock voices run on.
  double Now() const;
  /// Starts a voice now. `volume` is clamped to 0..1, `pitch` must be positive (else 1).
  /// Called by AudioSource; `source` may be null for sounds that belong to nobody.
  VoiceId Play(const AudioClip& clip, float volume, bool loop, Component* source, float pitch = 1);
  /// Silences one voice; unknown or finished ids are ignored.
  void Stop(VoiceId id);
  /// Stops every voice started for `source`.
  void StopAll(const Component& source);
  /// True while the voice would still be heard: looping ones until stopped, the rest until
  /// clip length / pitch real seconds after their start.
  bool IsSounding(VoiceId id) const;
  /// The voices sounding now, oldest first.
  std::vector<Voice> Voices() const;

 private:
  struct Slot {
    VoiceId id;
    Voice voice;
  };
  bool Sounding(const Voice& voice, double now) const;
  void DropFinished();

  Time& m_time;
  Log& m_log;
  std::filesystem::path m_soundsDir;
  float m_listenerVolume = 1;
  std::vector<std::unique_ptr<AudioClip>> m_owned;
  std::map<std::string, AudioClip*, std::less<>> m_clips;
  std::set<std::string, std::less<>> m_failed;  // reported once, not retried
  std::vector<Slot> m_voices;
  VoiceId m_nextId = 1;
};

}  // namespace rb
