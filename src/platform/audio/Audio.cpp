/*
 * Finds or loads clips by name and keeps a list of started voices, whose end is worked out from
 * the clock instead of being signalled. Finished voices can stay in the list until the next Play,
 * so the queries test them against the current time. Clips are kept for as long as the service
 * lives, since voices and callers hold plain pointers to them.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace rb {

namespace {

// NaN is caught first because clamp would hand it back unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

bool SafeClipName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

Audio::Audio(Time& time, Log& log, std::filesystem::path soundsDir)
    : m_time(time), m_log(log), m_soundsDir(std::move(soundsDir)) {}

Audio::~Audio() = default;

void Audio::SetListenerVolume(float volume) { m_listenerVolume = Clamp01(volume); }

AudioClip* Audio::Clip(std::string_view name) {
  std::string error;
  // Read before the call, since FindClip itself adds a failing name to m_failed.
  const bool triedBefore = m_failed.contains(name);
  AudioClip* clip = FindClip(name, error);
  if (!clip && !triedBefore) m_log.Error(error);
  return clip;
}

AudioClip* Audio::FindClip(std::string_view name, std::string& error) {
  if (auto it = m_clips.find(name); it != m_clips.end()) return it->second;
  const bool triedBefore = m_failed.contains(name);
  // Marked as failed up front so that each error return below leaves the mark; a successful load
  // removes it.
  if (!triedBefore) m_failed.emplace(name);
  if (!SafeClipName(name)) {
    error = "Sound name refused: \"" + std::string(name) + "\"";
    return nullptr;
  }
  if (triedBefore) {
    error = "Sound \"" + std::string(name) + "\" could not be loaded";
    return nullptr;
  }
  std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(m_soundsDir / (std::string(name) + ".wav"), error);
  if (!clip) {
    error = "Sound \"" + std::string(name) + "\" could not be loaded: " + error;
    return nullptr;
  }
  m_failed.erase(m_failed.find(name));
  AudioClip* raw = clip.get();
  m_owned.push_back(std::move(clip));
  m_clips.emplace(std::string(name), raw);
  return raw;
}

AudioClip& Audio::Register(std::unique_ptr<AudioClip> clip) {
  // A null clip becomes an unnamed one of zero length, so there is an object to return by
  // reference.
  if (!clip) clip = std::make_unique<AudioClip>(std::string(), 0.0);
  AudioClip* raw = clip.get();
  m_owned.push_back(std::move(clip));
  m_clips.insert_or_assign(raw->name(), raw);
  if (auto it = m_failed.find(raw->name()); it != m_failed.end()) m_failed.erase(it);
  return *raw;
}

double Audio::Now() const { return m_time.RealtimeSinceStartup(); }

Audio::VoiceId Audio::Play(const AudioClip& clip, float volume, bool loop, Component* source, float pitch) {
  DropFinished();
  // Written as !(pitch > 0) so that NaN is caught too; Sounding divides by this value.
  if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1;
  const VoiceId id = m_nextId++;
  m_voices.push_back({id, Voice{&clip, Now(), Clamp01(volume), loop, Handle<Component>(source), pitch}});
  return id;
}

void Audio::Stop(VoiceId id) {
  std::erase_if(m_voices, [id](const Slot& s) { return s.id == id; });
}

void Audio::StopAll(const Component& source) {
  std::erase_if(m_voices, [&](const Slot& s) { return s.voice.source.Get() == &source; });
}

// A 3 second clip at pitch 1.5 started at 10 sounds until 12.
bool Audio::Sounding(const Voice& voice, double now) const {
  return voice.loop || now < voice.start + voice.clip->length() / voice.pitch;
}

bool Audio::IsSounding(VoiceId id) const {
  if (id == 0) return false;
  const double now = Now();
  for (const Slot& s : m_voices)
    if (s.id == id) return Sounding(s.voice, now);
  return false;
}

std::vector<Audio::Voice> Audio::Voices() const {
  std::vector<Voice> out;
  const double now = Now();
  for (const Slot& s : m_voices)
    if (Sounding(s.voice, now)) out.push_back(s.voice);
  return out;
}

void Audio::DropFinished() {
  const double now = Now();
  std::erase_if(m_voices, [&](const Slot& s) { return !Sounding(s.voice, now); });
}

}  // namespace rb
