/*
 * Feeds WAV files built in memory to the parser and checks the clip or the error that comes out.
 * Accepted layouts must give back the samples, rate and channel count they were built from;
 * damaged ones must give no clip and a non-empty error text. Beyond hand-picked faults, truncated
 * and randomly altered copies of a good file are tried. The last tests cover loading from disk and
 * silent clips made from a length without sample data.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WavFile.h"

namespace rb {
namespace {

using test::Bytes;
using test::WavBytes;
using test::WavLayout;

std::unique_ptr<AudioClip> Parse(const Bytes& bytes, std::string& error) {
  return AudioClip::ParseWav("clip", bytes, error);
}

TEST(AudioClipTest, ReadsPcm16MonoStereoAndExtensible) {
  WavLayout stereo;
  stereo.channels = 2;
  stereo.rate = 4;
  stereo.samples = {1, -1, 2, -2, 3, -3, 4, -4};  // four frames at 4 Hz: one second
  // Three bytes is an odd chunk size, which RIFF follows with a pad byte, so a parser that skipped
  // just the three would miss the data chunk.
  stereo.extraChunkBeforeData = {1, 2, 3};
  WavLayout extensible;
  extensible.extensible = true;
  for (const WavLayout& wav : {WavLayout{}, stereo, extensible}) {
    std::string error;
    auto clip = Parse(WavBytes(wav), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), wav.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(wav.rate));
    EXPECT_EQ(clip->samples(), wav.samples);
    EXPECT_EQ(clip->frames(), wav.samples.size() / wav.channels);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->frames()) / wav.rate);
  }
}

TEST(AudioClipTest, RejectsMalformedFiles) {
  const Bytes good = WavBytes({});
  // Patches bytes of a finished file, for faults where a header field contradicts the rest; layout
  // instead builds a whole file from changed settings.
  auto edited = [&](std::function<void(Bytes&)> edit) {
    Bytes b = good;
    edit(b);
    return b;
  };
  auto layout = [](std::function<void(WavLayout&)> edit) {
    WavLayout s;
    edit(s);
    return WavBytes(s);
  };
  // The chunk size of 0xFFFFFFFF tests the bounds check against wrap-around: added to a 32-bit
  // offset it would come out small. Three samples in two channels leave half a frame over.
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

TEST(AudioClipTest, EveryTruncationIsRejectedAndNoCorruptionReadsOutOfBounds) {
  const Bytes good = WavBytes({});
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Parse(Bytes(good.begin(), good.begin() + static_cast<long>(n)), error)) << n;
  }
  // Random damage either parses to a consistent clip or is refused; the sanitizer build
  // catches any read past the buffer.
  std::mt19937 random(7);
  // The generator has a fixed seed, so a failing round comes up again on the next run. A round
  // alters up to 4 bytes: round 6 makes 1 + 6 % 4 = 3 changes.
  for (int round = 0; round < 2000; ++round) {
    Bytes b = good;
    for (int flips = 1 + round % 4; flips > 0; --flips)
      b[random() % b.size()] = static_cast<unsigned char>(random());
    std::string error;
    if (auto clip = Parse(b, error)) {
      EXPECT_EQ(clip->samples().size(), clip->frames() * clip->channels());
      // A sample takes two bytes, so a clip with more samples than half the file's size would hold
      // data that was not in the file.
      EXPECT_LE(clip->samples().size() * 2, b.size());
    }
  }
}

TEST(AudioClipTest, LoadWavNamesTheClipAfterTheFileAndReportsMissingFiles) {
  test::TempDir dir;
  test::WriteWav(dir.path() / "punch.wav", {});
  std::string error;
  auto clip = AudioClip::LoadWav(dir.path() / "punch.wav", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "punch");

  EXPECT_FALSE(AudioClip::LoadWav(dir.path() / "absent.wav", error));
  EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
}

TEST(AudioClipTest, SilentClipHasTheAskedLength) {
  AudioClip clip("gap", 1.5, 8000, 2);
  EXPECT_EQ(clip.name(), "gap");
  EXPECT_DOUBLE_EQ(clip.length(), 1.5);
  // 1.5 s at 8000 Hz is 12000 frames, and two channels make 24000 samples.
  EXPECT_EQ(clip.frames(), 12000u);
  EXPECT_EQ(clip.samples().size(), 24000u);
  // Negative and NaN lengths become 0; converting either straight to an unsigned frame count would
  // be undefined.
  for (double bad : {-1.0, std::nan("")}) EXPECT_EQ(AudioClip("x", bad).length(), 0.0);
}

}  // namespace
}  // namespace rb
