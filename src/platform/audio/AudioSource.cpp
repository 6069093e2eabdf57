/*
 * Plays one main clip and overlapping one-shots by starting voices in the engine's Audio service
 * and keeping their ids. Those ids answer isPlaying and tell Stop whether there is anything to
 * silence, with 0 in m_main meaning no main voice. Disabling and destruction both end in Stop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Fields.h"

namespace rb {

namespace {

// std::clamp would hand NaN back unchanged, so it is tested first.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float ClampPitch(float p) {
  return std::isnan(p) ? 1.0f : std::clamp(p, AudioSource::kMinPitch, AudioSource::kMaxPitch);
}

}  // namespace

// Scene loading writes the raw fields, so readers clamp as well as the setters.
float AudioSource::volume() const { return Clamp01(m_volume); }
void AudioSource::SetVolume(float volume) { m_volume = Clamp01(volume); }
float AudioSource::pitch() const { return ClampPitch(m_pitch); }
void AudioSource::SetPitch(float pitch) { m_pitch = ClampPitch(pitch); }

bool AudioSource::CanPlay() const {
  // Not IsActiveAndEnabled: a neighbour's Awake may start the sound before this OnEnable ran.
  return enabled() && gameObject().activeInHierarchy();
}

void AudioSource::Play() {
  if (!clip || !CanPlay()) return;
  Audio& audio = engine().audio();
  // Only the previous main voice is stopped, so repeated calls restart the clip instead of
  // layering it.
  audio.Stop(m_main);
  m_main = audio.Play(*clip, volume(), loop, this, pitch());
}

void AudioSource::Stop() {
  // OnDisable and OnDestroy both come here, and the second call finds nothing left to do.
  if (m_main == 0 && m_oneShots.empty()) return;
  Audio& audio = engine().audio();
  audio.StopAll(*this);
  m_main = 0;
  m_oneShots.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !CanPlay()) return;
  Audio& audio = engine().audio();
  // Finished ids are dropped before each new one-shot, which keeps the list from growing with
  // every sound.
  std::erase_if(m_oneShots, [&](Audio::VoiceId id) { return !audio.IsSounding(id); });
  // Volume 0.5 with a scale of 0.5 starts the voice at 0.25.
  m_oneShots.push_back(audio.Play(*oneShot, volume() * Clamp01(volumeScale), false, this, pitch()));
}

bool AudioSource::isPlaying() const {
  if (m_main == 0 && m_oneShots.empty()) return false;
  const Audio& audio = engine().audio();
  if (audio.IsSounding(m_main)) return true;
  return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                     [&](Audio::VoiceId id) { return audio.IsSounding(id); });
}

void AudioSource::Describe(Fields& f) {
  f.Ref("clip", clip);
  f.Value("volume", m_volume);
  f.Value("pitch", m_pitch);
  f.Value("loop", loop);
  f.Value("playOnAwake", playOnAwake);
  f.Handler("Play", &AudioSource::Play);
  f.Handler("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
  m_volume = Clamp01(m_volume);
  m_pitch = ClampPitch(m_pitch);
}

void AudioSource::OnEnable() {
  if (m_autoPlayed) return;
  // Set even when playOnAwake is false, so only the first enable can start the clip.
  m_autoPlayed = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace rb
