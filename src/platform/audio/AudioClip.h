#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace rb {

/// A sound in memory: 16-bit samples, interleaved by channel. Immutable once built; owned by
/// the Audio service's clip library, which hands out stable pointers.
class AudioClip : public Asset {
 public:
  /// Largest file LoadWav accepts, in bytes; game sounds are short effects and music loops.
  static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr int kMaxChannels = 8;
  static constexpr int kMaxSampleRate = 384000;

  /// A silent clip of `lengthSeconds` (negative or non-finite: 0; at most as long as a
  /// kMaxFileBytes file), e.g. a stand-in in tests. The rate (Hz) and channel count are
  /// clamped to 1..kMaxSampleRate and 1..kMaxChannels.
  AudioClip(std::string name, double lengthSeconds, int sampleRate = kDefaultSampleRate,
            int channels = 1);
  /// A generated clip from interleaved samples; a trailing partial frame is dropped.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  /// Reads a RIFF/WAVE file of 16-bit PCM. nullptr with a reason in `error` for anything else
  /// (missing, truncated, compressed, other bit depths). The clip is named after the file stem.
  static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error);
  /// The same check on bytes already in memory; `name` becomes the clip's name.
  static std::unique_ptr<AudioClip> ParseWav(std::string name, const std::vector<unsigned char>& bytes,
                                             std::string& error);

  const std::string& name() const { return m_name; }
  /// Seconds of sound at normal pitch: frames / sample rate.
  double length() const { return m_length; }
  /// Frames per second, in Hz.
  int sampleRate() const { return m_sampleRate; }
  /// Interleaved channels per frame (1 mono, 2 stereo).
  int channels() const { return m_channels; }
  /// Sample frames (one sample per channel each).
  std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
  /// Interleaved samples, frames() * channels() of them.
  const std::vector<std::int16_t>& samples() const { return m_samples; }

 private:
  std::string m_name;
  int m_sampleRate;
  int m_channels;
  std::vector<std::int16_t> m_samples;
  double m_length;
};

}  // namespace rb
