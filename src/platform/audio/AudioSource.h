#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace rb {

class AudioClip;

/// Plays clips through the engine's Audio service. Sounds run on real time; disabling the
/// component or deactivating its object stops everything it plays.
class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 3.0f;

  /// The main clip, played by Play and at the first OnEnable when playOnAwake is set.
  AudioClip* clip = nullptr;
  /// The main clip repeats until Stop.
  bool loop = false;
  bool playOnAwake = true;

  /// 0..1, applied to voices started from now on.
  float volume() const;
  /// Clamped to 0..1; NaN counts as 0.
  void SetVolume(float volume);
  /// Speed factor kMinPitch..kMaxPitch (1 is normal); a clip lasts length / pitch.
  float pitch() const;
  void SetPitch(float pitch);

  /// Restarts the main clip from its beginning. Ignored without a clip, or while the
  /// component is disabled or its object inactive. One-shots carry on.
  void Play();
  /// Silences the main clip and every one-shot.
  void Stop();
  /// Plays `oneShot` once at volume * `volumeScale` (0..1) alongside whatever is playing;
  /// ignored when null or while the component is not running.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  /// True while the main clip (looping: until stopped) or any one-shot would still sound.
  bool isPlaying() const;

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay() const;

  float m_volume = 1;
  float m_pitch = 1;
  Audio::VoiceId m_main = 0;
  std::vector<Audio::VoiceId> m_oneShots;
  bool m_autoPlayed = false;
};

}  // namespace rb
