/*
 * Builds clips of 16-bit samples, either silent ones of a given length or ones decoded from a WAV
 * file. LoadWav checks the size and reads the bytes, ParseWav walks the chunks and validates the
 * format, and the sample constructor takes the result. Both constructors derive the length from
 * the whole frames held, so it matches the samples. A failed load returns nullptr with the reason
 * in the error text.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace rb {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kPlainFmtBytes = 16;
constexpr std::uint32_t kExtensibleFmtBytes = 40;

// The lower bound of 1 here and in ClampChannels keeps the constructors from dividing by zero.
int ClampRate(int rate) { return std::clamp(rate, 1, AudioClip::kMaxSampleRate); }
int ClampChannels(int channels) { return std::clamp(channels, 1, AudioClip::kMaxChannels); }

// Little-endian reads from a range the caller has already bounds-checked.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting, because a byte of 128 or more shifted by 24 as an int
// would reach the sign bit.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const unsigned char* p, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), p, [](char a, unsigned char b) {
    return static_cast<unsigned char>(a) == b;
  });
}

}  // namespace

AudioClip::AudioClip(std::string name, double lengthSeconds, int sampleRate, int channels)
    : m_name(std::move(name)), m_sampleRate(ClampRate(sampleRate)), m_channels(ClampChannels(channels)) {
  if (!std::isfinite(lengthSeconds) || lengthSeconds < 0) lengthSeconds = 0;
  // No longer than the largest loadable file, so a bad length cannot exhaust memory.
  const double maxFrames = static_cast<double>(kMaxFileBytes / (2u * static_cast<unsigned>(m_channels)));
  // The cap is applied before rounding, so llround gets a value it can represent. The length is
  // then taken from the rounded count: 0.25 s at 10 frames per second is 2.5, which rounds to 3
  // frames and a length of 0.3 s.
  const auto frameCount =
      static_cast<std::size_t>(std::llround(std::min(lengthSeconds * m_sampleRate, maxFrames)));
  m_samples.assign(frameCount * static_cast<std::size_t>(m_channels), 0);
  m_length = static_cast<double>(frameCount) / m_sampleRate;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_sampleRate(ClampRate(sampleRate)),
      m_channels(ClampChannels(channels)),
      m_samples(std::move(samples)) {
  // Drops a trailing partial frame: 7 samples in 2 channels become 6, which is 3 frames.
  m_samples.resize(m_samples.size() - m_samples.size() % static_cast<std::size_t>(m_channels));
  m_length = static_cast<double>(frames()) / m_sampleRate;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return nullptr;
  }
  // Tested before reading, so a file found to be oversized is not pulled into memory.
  if (size > kMaxFileBytes) {
    error = "file too large (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read error in " + path.string();
    return nullptr;
  }
  return ParseWav(path.stem().string(), bytes, error);
}

std::unique_ptr<AudioClip> AudioClip::ParseWav(std::string name, const std::vector<unsigned char>& bytes,
                                               std::string& error) {
  // Offsets are kept in 64 bits so a chunk size near 4 GiB cannot wrap past the bounds checks.
  const std::uint64_t fileSize = bytes.size();
  const unsigned char* data = bytes.data();
  if (fileSize < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  // The RIFF size leaves out its own 8 byte header. Bytes after riffEnd are ignored, while a size
  // beyond the file is refused.
  const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(U32(data + 4));
  if (riffEnd > fileSize) {
    error = "truncated file (RIFF size " + std::to_string(riffEnd) + " > " + std::to_string(fileSize) + ")";
    return nullptr;
  }

  const unsigned char* fmt = nullptr;
  std::uint32_t fmtSize = 0;
  const unsigned char* pcm = nullptr;
  std::uint32_t pcmSize = 0;
  // The condition guarantees a readable chunk header and the check inside guarantees its body, so
  // fmt and pcm point at ranges that lie within the file. The two chunks may come in either order,
  // the first of each kind counts, and others are skipped.
  for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
    const unsigned char* chunk = data + at;
    const std::uint32_t chunkSize = U32(chunk + 4);
    if (at + 8 + chunkSize > riffEnd) {
      error = "truncated chunk at byte " + std::to_string(at);
      return nullptr;
    }
    if (Tag(chunk, "fmt ") && !fmt) {
      fmt = chunk + 8;
      fmtSize = chunkSize;
    } else if (Tag(chunk, "data") && !pcm) {
      pcm = chunk + 8;
      pcmSize = chunkSize;
    }
    // A 5 byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + static_cast<std::uint64_t>(chunkSize) + (chunkSize & 1u);  // chunks are word aligned
  }
  if (!fmt) {
    error = "missing fmt chunk";
    return nullptr;
  }
  if (!pcm) {
    error = "missing data chunk";
    return nullptr;
  }
  if (fmtSize < kPlainFmtBytes) {
    error = "fmt chunk too short";
    return nullptr;
  }

  std::uint16_t format = U16(fmt);
  const std::uint16_t channels = U16(fmt + 2);
  const std::uint32_t rate = U32(fmt + 4);
  const std::uint32_t byteRate = U32(fmt + 8);
  const std::uint16_t blockAlign = U16(fmt + 12);
  const std::uint16_t bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    // The sub-format GUID starts with the plain format code.
    if (fmtSize < kExtensibleFmtBytes) {
      error = "extensible fmt chunk too short";
      return nullptr;
    }
    // The size check above keeps this read of bytes 24 and 25 inside the chunk.
    format = U16(fmt + 24);
  }
  if (format != kFormatPcm || bits != 16) {
    error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
            " bits); only 16-bit PCM is read";
    return nullptr;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = "unsupported channel count " + std::to_string(channels);
    return nullptr;
  }
  if (rate < 1 || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
    error = "unsupported sample rate " + std::to_string(rate);
    return nullptr;
  }
  // For 2 channels at 44100 Hz this is 4 bytes, and the byte rate must be 176400.
  const std::uint32_t frameBytes = 2u * channels;
  if (blockAlign != frameBytes || byteRate != rate * frameBytes) {
    error = "inconsistent fmt chunk (block align " + std::to_string(blockAlign) + ", byte rate " +
            std::to_string(byteRate) + ")";
    return nullptr;
  }
  // Refused here, so the constructor has nothing to trim.
  if (pcmSize % frameBytes != 0) {
    error = "data chunk holds a partial frame (" + std::to_string(pcmSize) + " bytes)";
    return nullptr;
  }

  // An empty data chunk passes the checks and gives a clip of length 0.
  std::vector<std::int16_t> samples(pcmSize / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(U16(pcm + 2 * i));
  return std::make_unique<AudioClip>(std::move(name), static_cast<int>(rate), static_cast<int>(channels),
                                     std::move(samples));
}

}  // namespace rb
