#include "desktop/audio/MixerBridge.h"

#include <algorithm>

#include "desktop/audio/MixerBackend.h"

namespace rb {

namespace {

// Audio hands out voices without their ids; a voice never changes once started, so all of
// its fields together name it. Two voices equal in every field (the same clip fired twice in
// one frame by one source) are interchangeable, and are matched one for one.
bool SameVoice(const Audio::Voice& a, const Audio::Voice& b) {
  return a.clip == b.clip && a.start == b.start && a.volume == b.volume && a.loop == b.loop &&
         a.pitch == b.pitch && a.source == b.source;
}

// Whether a voice missing from Audio::Voices ran its course rather than being stopped.
bool RanItsCourse(const Audio::Voice& voice, double now) {
  return !voice.loop && now >= voice.start + voice.clip->length() / voice.pitch;
}

}  // namespace

MixerBridge::MixerBridge(Audio& audio, std::unique_ptr<MixerBackend> backend)
    : m_audio(audio), m_backend(std::move(backend)) {}

MixerBridge::~MixerBridge() = default;

void MixerBridge::EndFrame(Scene&) { Sync(); }

void MixerBridge::Sync() {
  if (!m_backend) return;
  const std::vector<Audio::Voice> voices = m_audio.Voices();
  std::vector<bool> matched(voices.size(), false);
  StopGone(voices, matched);
  if (!m_paused) StartNew(voices, matched);
}

void MixerBridge::StopGone(const std::vector<Audio::Voice>& voices, std::vector<bool>& matched) {
  const double now = m_audio.Now();
  const float listener = m_audio.ListenerVolume();
  std::erase_if(m_playing, [&](Playing& p) {
    for (std::size_t i = 0; i < voices.size(); ++i) {
      if (matched[i] || !SameVoice(p.voice, voices[i])) continue;
      matched[i] = true;
      const float volume = p.voice.volume * listener;
      if (p.channel >= 0 && volume != p.volume) m_backend->SetVolume(p.channel, volume);
      p.volume = volume;
      return false;
    }
    // A paused channel would play the rest of a finished voice on resume: halt it too.
    if (p.channel >= 0 && (m_paused || !RanItsCourse(p.voice, now))) m_backend->Stop(p.channel);
    return true;
  });
}

void MixerBridge::StartNew(const std::vector<Audio::Voice>& voices,
                           const std::vector<bool>& matched) {
  const float listener = m_audio.ListenerVolume();
  for (std::size_t i = 0; i < voices.size(); ++i) {
    if (matched[i]) continue;
    const Audio::Voice& v = voices[i];
    const float volume = v.volume * listener;
    const int channel = m_backend->Play(*v.clip, v.pitch, v.loop, volume);
    // The mixer reuses a channel once it falls silent: a voice still followed there has ended
    // on the device, and stopping it later must not cut this one.
    if (channel >= 0) Forget(channel);
    m_playing.push_back({v, channel, volume});
  }
}

void MixerBridge::Forget(int channel) {
  std::erase_if(m_playing, [channel](const Playing& p) { return p.channel == channel; });
}

void MixerBridge::SetPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (m_backend) m_backend->SetPaused(paused);
}

}  // namespace rb
