#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace rb {
namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  PutTag(b, tag);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

struct WavLayout {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
  bool extensible = false;
  Bytes extraChunkBeforeData;  // odd-sized to exercise padding
  bool withFmt = true;
  bool withData = true;
};

Bytes Fmt(const WavLayout& s) {
  Bytes f;
  const std::uint16_t block = static_cast<std::uint16_t>(s.channels * s.bits / 8);
  Put16(f, s.extensible ? 0xFFFE : s.format);
  Put16(f, s.channels);
  Put32(f, s.rate);
  Put32(f, s.rate * block);
  Put16(f, block);
  Put16(f, s.bits);
  if (s.extensible) {
    Put16(f, 22);  // extension size
    Put16(f, s.bits);
    Put32(f, 0);  // channel mask
    Put16(f, s.format);
    for (int i = 0; i < 14; ++i) f.push_back(0);  // rest of the sub-format GUID
  }
  return f;
}

Bytes Wav(const WavLayout& s) {
  Bytes body;
  PutTag(body, "WAVE");
  if (s.withFmt) PutChunk(body, "fmt ", Fmt(s));
  if (!s.extraChunkBeforeData.empty()) PutChunk(body, "LIST", s.extraChunkBeforeData);
  if (s.withData) {
    Bytes pcm;
    for (std::int16_t v : s.samples) Put16(pcm, static_cast<std::uint16_t>(v));
    PutChunk(body, "data", pcm);
  }
  Bytes file;
  PutTag(file, "RIFF");
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::unique_ptr<AudioClip> Parse(const Bytes& bytes, std::string& error) {
  return AudioClip::ParseWav("clip", bytes, error);
}

TEST(AudioClip, ReadsPcm16MonoStereoAndExtensible) {
  WavLayout stereo;
  stereo.channels = 2;
  stereo.rate = 4;
  stereo.samples = {1, -1, 2, -2, 3, -3, 4, -4};  // four frames at 4 Hz: one second
  stereo.extraChunkBeforeData = {1, 2, 3};
  WavLayout extensible;
  extensible.extensible = true;
  for (const WavLayout& wav : {WavLayout{}, stereo, extensible}) {
    std::string error;
    auto clip = Parse(Wav(wav), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), wav.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(wav.rate));
    EXPECT_EQ(clip->samples(), wav.samples);
    EXPECT_EQ(clip->frames(), wav.samples.size() / wav.channels);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->frames()) / wav.rate);
  }
}

TEST(AudioClip, RejectsMalformedFiles) {
  const Bytes good = Wav({});
  auto edited = [&](std::function<void(Bytes&)> edit) {
    Bytes b = good;
    edit(b);
    return b;
  };
  auto layout = [](std::function<void(WavLayout&)> edit) {
    WavLayout s;
    edit(s);
    return Wav(s);
  };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", Bytes(64, 0xAB)},
      {"not WAVE", edited([](Bytes& b) { b[8] = 'X'; })},
      {"RIFF size beyond the file", edited([](Bytes& b) { b[4] += 2; })},
      {"chunk size near 4 GiB", edited([](Bytes& b) { b[16] = b[17] = b[18] = b[19] = 0xFF; })},
      {"no fmt", layout([](WavLayout& s) { s.withFmt = false; })},
      {"no data", layout([](WavLayout& s) { s.withData = false; })},
      {"8-bit", layout([](WavLayout& s) { s.bits = 8; })},
      {"float", layout([](WavLayout& s) { s.format = 3; })},
      {"extensible float", layout([](WavLayout& s) { s.extensible = true, s.format = 3; })},
      {"no channels", layout([](WavLayout& s) { s.channels = 0; })},
      {"rate 0", layout([](WavLayout& s) { s.rate = 0; })},
      {"partial frame", layout([](WavLayout& s) { s.channels = 2, s.samples = {1, 2, 3}; })},
      {"block align lies", edited([](Bytes& b) { b[32] = 4; })},
  };
  for (const auto& k : cases) {
    std::string error;
    EXPECT_FALSE(Parse(k.bytes, error)) << k.what;
    EXPECT_FALSE(error.empty()) << k.what;
  }
}

TEST(AudioClip, EveryTruncationIsRejectedAndNoCorruptionReadsOutOfBounds) {
  const Bytes good = Wav({});
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Parse(Bytes(good.begin(), good.begin() + static_cast<long>(n)), error)) << n;
  }
  // Random damage either parses to a consistent clip or is refused; the sanitizer build
  // catches any read past the buffer.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    Bytes b = good;
    for (int flips = 1 + round % 4; flips > 0; --flips)
      b[random() % b.size()] = static_cast<unsigned char>(random());
    std::string error;
    if (auto clip = Parse(b, error)) {
      EXPECT_EQ(clip->samples().size(), clip->frames() * clip->channels());
      EXPECT_LE(clip->samples().size() * 2, b.size());
    }
  }
}

TEST(AudioClip, LoadWavNamesTheClipAfterTheFileAndReportsMissingFiles) {
  test::TempDir dir;
  const Bytes good = Wav({});
  std::ofstream(dir.path() / "punch.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  std::string error;
  auto clip = AudioClip::LoadWav(dir.path() / "punch.wav", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "punch");

  EXPECT_FALSE(AudioClip::LoadWav(dir.path() / "absent.wav", error));
  EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
}

TEST(AudioClip, SilentClipHasTheAskedLength) {
  AudioClip clip("gap", 1.5, 8000, 2);
  EXPECT_EQ(clip.name(), "gap");
  EXPECT_DOUBLE_EQ(clip.length(), 1.5);
  EXPECT_EQ(clip.frames(), 12000u);
  EXPECT_EQ(clip.samples().size(), 24000u);
  for (double bad : {-1.0, std::nan("")}) EXPECT_EQ(AudioClip("x", bad).length(), 0.0);
}

}  // namespace
}  // namespace rb
