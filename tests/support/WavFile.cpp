/*
 * Builds WAVE files in memory from a layout, field by field, so a header can disagree with its
 * samples. Chunk bodies are built first and then wrapped, because each size field precedes the
 * bytes it counts. Nothing here checks the layout.
 */
#include "support/WavFile.h"

#include <fstream>

namespace rb::test {

namespace {

// Low byte first on any host; bits above the sixteenth are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Byte by byte: GCC 12 warns, wrongly, about a range insert into an empty vector.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  PutTag(b, tag);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 3-byte
  // body says 3 but takes 4.
  if (body.size() % 2) b.push_back(0);
}

Bytes Fmt(const WavLayout& s) {
  Bytes f;
  const std::uint16_t block = static_cast<std::uint16_t>(s.channels * s.bits / 8);
  Put16(f, s.extensible ? 0xFFFE : s.format);
  Put16(f, s.channels);
  Put32(f, s.rate);
  Put32(f, s.rate * block);
  Put16(f, block);
  Put16(f, s.bits);
  // Grows the body from 16 to 40 bytes.
  if (s.extensible) {
    Put16(f, 22);  // extension size
    Put16(f, s.bits);
    Put32(f, 0);  // channel mask
    Put16(f, s.format);
    for (int i = 0; i < 14; ++i) f.push_back(0);  // rest of the sub-format GUID
  }
  return f;
}

}  // namespace

WavLayout SilentWav(std::uint32_t frames) {
  WavLayout layout;
  layout.rate = 1000;
  layout.samples.assign(frames, 0);
  return layout;
}

Bytes WavBytes(const WavLayout& s) {
  Bytes body;
  PutTag(body, "WAVE");
  if (s.withFmt) PutChunk(body, "fmt ", Fmt(s));
  if (!s.extraChunkBeforeData.empty()) PutChunk(body, "LIST", s.extraChunkBeforeData);
  if (s.withData) {
    Bytes pcm;
    // Samples are written as 16 bits whatever `bits` says; that field changes only the header.
    for (std::int16_t v : s.samples) Put16(pcm, static_cast<std::uint16_t>(v));
    PutChunk(body, "data", pcm);
  }
  Bytes file;
  PutTag(file, "RIFF");
  // Counts the "WAVE" tag but not these first 8 bytes: the default layout gives 4 + 24 + 20 = 48
  // in a 56-byte file.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

void WriteWav(const std::filesystem::path& file, const WavLayout& layout) {
  const Bytes bytes = WavBytes(layout);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rb::test
