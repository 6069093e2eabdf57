/*
 * Opens the audio device, converts clips to its sample format and plays them on SDL_mixer
 * channels. Open creates the object only once the device is running and its actual format is
 * known. Play then finds or converts the sound, picks an idle channel, sets its volume and starts
 * it. The mixer reads converted bytes through plain pointers into m_sounds, so entries stay there
 * until the destructor has closed the device.
 */
#include "desktop/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace rb {

struct SdlMixerBackend::Sound {
  std::vector<Uint8> bytes;  // device format, whole frames
  Mix_Chunk chunk{};         // points into bytes; allocated = 0, so SDL_mixer never frees it
};

namespace {

// Maps 0..1 to SDL_mixer's 0..128: 0.5 gives 64, and anything above 1 gives 128. The negated test
// also sends NaN to 0, which a plain "volume <= 0" would let through.
int MixVolume(float volume) {
  if (!(volume > 0)) return 0;
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

int FrameBytes(SDL_AudioFormat format, int channels) {
  return SDL_AUDIO_BITSIZE(format) / 8 * channels;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& why, Log* log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // Any rate and channel count the device prefers: sounds are converted to it once each.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) < 0) {
    // The reason is copied before the clean-up calls, which may replace SDL's error text.
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The allowed changes cover rate and channel count but not the sample format, so the values
  // actually obtained are read back for SoundFor to convert to.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    why = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(log, frequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(Log* log, int frequency, unsigned short format, int outputChannels)
    : m_log(log), m_frequency(frequency), m_format(format), m_outputChannels(outputChannels) {
  // SDL_mixer returns the count it really allocated, and the range checks below rely on that
  // count.
  m_channels = Mix_AllocateChannels(kFirstChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
  // Silence first: the mixer thread reads the sounds' bytes until its channels are halted.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  m_sounds.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Pitch is expressed as a source rate: a 22050 Hz clip at pitch 1.5 is converted as if recorded at
// 33075 Hz, so it plays faster and higher.
SdlMixerBackend::Sound* SdlMixerBackend::SoundFor(const AudioClip& clip, int sourceRate) {
  const auto key = std::make_pair(&clip, sourceRate);
  if (auto it = m_sounds.find(key); it != m_sounds.end()) return it->second.get();
  std::unique_ptr<Sound> sound;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), sourceRate, m_format,
                         static_cast<Uint8>(m_outputChannels), m_frequency);
  const auto inBytes = static_cast<int>(clip.samples().size() * sizeof(std::int16_t));
  // The flush makes the stream release the tail its resampler holds back while waiting for more
  // input.
  if (stream && SDL_AudioStreamPut(stream, clip.samples().data(), inBytes) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    sound = std::make_unique<Sound>();
    const int frameBytes = FrameBytes(m_format, m_outputChannels);
    const int available = SDL_AudioStreamAvailable(stream);
    sound->bytes.resize(static_cast<std::size_t>(available - available % frameBytes));
    const int got =
        SDL_AudioStreamGet(stream, sound->bytes.data(), static_cast<int>(sound->bytes.size()));
    // A failed read gives -1, which ends as 0 bytes here. The final resize comes before abuf is
    // taken, so the pointer matches the finished buffer.
    sound->bytes.resize(static_cast<std::size_t>(std::max(0, got - got % frameBytes)));
    sound->chunk.allocated = 0;
    sound->chunk.abuf = sound->bytes.data();
    sound->chunk.alen = static_cast<Uint32>(sound->bytes.size());
    sound->chunk.volume = MIX_MAX_VOLUME;
    if (sound->bytes.empty()) sound.reset();  // nothing to hear; SDL_mixer refuses empty chunks
  } else if (m_log) {
    m_log->Error("Sound \"" + clip.name() +
                 "\" cannot be played on this device: " + SDL_GetError());
  }
  if (stream) SDL_FreeAudioStream(stream);
  Sound* raw = sound.get();
  // A null result is stored too, so a failing clip is not converted or reported again.
  m_sounds.emplace(key, std::move(sound));
  return raw;
}

// Paused channels count as playing, so their sounds are not replaced. When all are busy the pool
// doubles (32, 64, 128, 256), and the first new channel has the old count as its index.
int SdlMixerBackend::FreeChannel() {
  for (int c = 0; c < m_channels; ++c)
    if (!Mix_Playing(c)) return c;
  if (m_channels >= kMaxChannels) return -1;
  const int first = m_channels;
  m_channels = Mix_AllocateChannels(std::min(m_channels * 2, kMaxChannels));
  return first < m_channels ? first : -1;
}

int SdlMixerBackend::Play(const AudioClip& clip, float pitch, bool loop, float volume) {
  if (clip.frames() == 0) return -1;
  if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1;
  // The lower bound of 1 keeps the rate positive when a tiny pitch rounds to 0.
  const int sourceRate =
      std::max(1, static_cast<int>(std::lround(clip.sampleRate() * static_cast<double>(pitch))));
  Sound* sound = SoundFor(clip, sourceRate);
  if (!sound) return -1;
  const int channel = FreeChannel();
  if (channel < 0) return -1;
  // The volume is set before the channel starts, so not one sample plays at an old volume.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, &sound->chunk, loop ? -1 : 0) < 0) return -1;
  // Pausing all channels does not cover one started later, so it is paused individually.
  if (m_paused) Mix_Pause(channel);
  return channel;
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
  // The check matters for -1, Play's failure result, which SDL_mixer would take to mean every
  // channel.
  if (channel >= 0 && channel < m_channels) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixerBackend::Stop(int channel) {
  if (channel >= 0 && channel < m_channels) Mix_HaltChannel(channel);
}

void SdlMixerBackend::SetPaused(bool paused) {
  m_paused = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

bool SdlMixerBackend::IsPlaying(int channel) const {
  return channel >= 0 && channel < m_channels && Mix_Playing(channel) != 0;
}

}  // namespace rb
