/*
 * Turns a built navmesh into a self-checking byte string and back, and computes the key that ties
 * such bytes to the geometry and settings behind them. Serialize writes through Writer and ends
 * with a checksum of everything before it; Parse checks magic, version and checksum before it
 * reads the rest through Reader. Hasher serves both the key and the checksum. Numbers are stored
 * as their in-memory bytes, so field order and widths in Serialize and Parse must change together.
 */
#include "platform/navigation/NavMeshData.h"

#include <cstring>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSource.h"

namespace rb {
namespace {

constexpr char kMagic[8] = {'R', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
// Stands for the byte layout alone and Parse refuses any other value, while kBuilderVersion goes
// into the key.
constexpr std::uint32_t kFileVersion = 1;
// Bumped whenever the builder would make a different mesh from the same input, so that every
// baked file made before the change reads as out of date.
constexpr std::uint64_t kBuilderVersion = 1;
// More tiles or bytes than any mesh the builder can make: a corrupt count is refused before
// anything is allocated for it.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// FNV-1a, 64 bits: small, stable across platforms, and quick enough for a few hundred
// kilobytes at scene start.
class Hasher {
 public:
  // Successive calls hash like one call on the joined bytes, so boundaries between pieces leave no
  // trace. The multiplication wraps modulo 2^64 by design.
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) m_hash = (m_hash ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the object's raw bytes, so T must have no padding and hold no pointers, or equal values
  // could hash differently.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  std::uint64_t hash() const { return m_hash; }

 private:
  std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

class Writer {
 public:
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Bytes(const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
  }
  std::string out;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  template <class T>
  bool Value(T& v) {
    return Bytes(&v, sizeof v);
  }
  bool Bytes(void* data, std::size_t size) {
    // m_at never passes the end, so this subtraction cannot wrap, whereas m_at + size could. With
    // 10 bytes and m_at at 8, a request for 4 fails and consumes nothing.
    if (m_bytes.size() - m_at < size) return false;
    std::memcpy(data, m_bytes.data() + m_at, size);
    m_at += size;
    return true;
  }
  std::size_t left() const { return m_bytes.size() - m_at; }

 private:
  // Not owned: the viewed bytes must outlive the Reader.
  std::string_view m_bytes;
  std::size_t m_at = 0;
};

std::uint64_t Checksum(std::string_view bytes) {
  Hasher h;
  h.Bytes(bytes.data(), bytes.size());
  return h.hash();
}

}  // namespace

bool NavMeshData::SameLayout(const NavMeshData& other) const {
  const dtNavMeshParams &a = params, &b = other.params;
  return std::memcmp(a.orig, b.orig, sizeof a.orig) == 0 && a.tileWidth == b.tileWidth &&
         a.tileHeight == b.tileHeight && a.maxTiles == b.maxTiles && a.maxPolys == b.maxPolys;
}

std::uint64_t NavMeshData::Key(const NavMeshSource& source, const NavMeshSettings& settings) {
  Hasher h;
  h.Value(kBuilderVersion);
  for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius,
                  settings.agentHeight, settings.maxClimb, settings.maxSlope})
    h.Value(f);
  // Each array's length goes in before its contents, so moving bytes from one array to the next
  // changes the key.
  h.Value(source.vertices().size());
  h.Bytes(source.vertices().data(), source.vertices().size() * sizeof(float));
  h.Value(source.triangles().size());
  h.Bytes(source.triangles().data(), source.triangles().size() * sizeof(int));
  // The solids follow from the same colliders as the triangles, but say how each volume was
  // shaped (box or capsule), which the triangles alone do not.
  h.Value(source.solids().size());
  for (const NavSolid& s : source.solids()) {
    h.Value(static_cast<int>(s.kind));
    h.Value(s.min);
    h.Value(s.max);
  }
  return h.hash();
}

std::string NavMeshData::Serialize(std::uint64_t key) const {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Value(kFileVersion);
  w.Value(key);
  w.Bytes(params.orig, sizeof params.orig);
  w.Value(params.tileWidth);
  w.Value(params.tileHeight);
  w.Value(static_cast<std::int32_t>(params.maxTiles));
  w.Value(static_cast<std::int32_t>(params.maxPolys));
  w.Value(static_cast<std::uint32_t>(tiles.size()));
  for (const std::vector<unsigned char>& t : tiles) {
    w.Value(static_cast<std::uint32_t>(t.size()));
    w.Bytes(t.data(), t.size());
  }
  // The checksum is computed before Value appends it, so it covers all but itself. Without tiles
  // the file is 52 bytes plus these 8; a 100-byte tile adds 104.
  w.Value(Checksum(w.out));
  return w.out;
}

// Use `out` and `key` only when this returns true: a failure part-way can leave both partly
// filled.
bool NavMeshData::Parse(std::string_view bytes, NavMeshData& out, std::uint64_t& key,
                        std::string& error) {
  out = NavMeshData{};
  char magic[sizeof kMagic];
  std::uint32_t version = 0;
  Reader r(bytes);
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    error = "not a navmesh file";
    return false;
  }
  if (!r.Value(version) || version != kFileVersion) {
    error = "unknown navmesh file version " + std::to_string(version);
    return false;
  }
  std::uint64_t sum = 0;
  // Keeps the subtraction below from wrapping: at least 8 + 8 + 4 = 20 bytes are needed.
  if (bytes.size() < sizeof sum + sizeof magic + sizeof version) {
    error = "file cut short";
    return false;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof sum);
  std::memcpy(&sum, bytes.data() + body.size(), sizeof sum);
  if (Checksum(body) != sum) {
    error = "checksum mismatch";
    return false;
  }
  // Starts again over the body alone, so left() excludes the checksum; magic and version are
  // reread just to step past them.
  Reader b(body);
  b.Bytes(magic, sizeof magic);
  b.Value(version);
  std::int32_t maxTiles = 0, maxPolys = 0;
  std::uint32_t count = 0;
  // maxTiles is tested for sign before the cast, which would turn a negative into a huge limit. A
  // count below maxTiles is normal, as BuildData leaves out tiles with nothing walkable.
  if (!b.Value(key) || !b.Bytes(out.params.orig, sizeof out.params.orig) ||
      !b.Value(out.params.tileWidth) || !b.Value(out.params.tileHeight) || !b.Value(maxTiles) ||
      !b.Value(maxPolys) || !b.Value(count) || maxTiles <= 0 ||
      maxTiles > NavMeshBuilder::kMaxTiles || maxPolys <= 0 ||
      count > static_cast<std::uint32_t>(maxTiles)) {
    error = "bad header";
    return false;
  }
  out.params.maxTiles = maxTiles;
  out.params.maxPolys = maxPolys;
  out.tiles.resize(count);
  for (std::vector<unsigned char>& t : out.tiles) {
    std::uint32_t size = 0;
    // The size is held against the bytes left before resize allocates, so the read below cannot
    // fall short.
    if (!b.Value(size) || size > kMaxTileBytes || size > b.left() || size < sizeof(dtMeshHeader)) {
      error = "bad tile";
      return false;
    }
    t.resize(size);
    b.Bytes(t.data(), size);
  }
  if (b.left() != 0) {
    error = "trailing bytes";
    return false;
  }
  return true;
}

}  // namespace rb
