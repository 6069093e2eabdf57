#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rb::test {

using Bytes = std::vector<unsigned char>;

/// How to lay out a test WAVE file; the defaults give a valid six-sample mono PCM-16 file at
/// 8 kHz, and each field can be bent to make a broken one.
struct WavLayout {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
  /// Writes a WAVE_FORMAT_EXTENSIBLE header whose sub-format is `format`.
  bool extensible = false;
  /// A chunk between fmt and data; odd-sized to exercise padding.
  Bytes extraChunkBeforeData;
  bool withFmt = true;
  bool withData = true;
};

/// `frames` silent mono PCM-16 frames at 1 kHz: a file `frames` milliseconds long.
WavLayout SilentWav(std::uint32_t frames);

/// The bytes of a RIFF WAVE file laid out as `layout` says.
Bytes WavBytes(const WavLayout& layout);

/// Writes WavBytes(layout) to `file`, replacing what was there.
void WriteWav(const std::filesystem::path& file, const WavLayout& layout);

}  // namespace rb::test
