#pragma once

#include <cstdint>

namespace rb {

/// The engine's one source of randomness, seeded per engine so every run replays exactly.
/// Its own algorithm (xoshiro256**), so the same seed draws the same values on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// Integer in [min, max): max excluded. Returns min when max <= min.
  int Range(int min, int max);
  /// Float in [min, max]: both ends included. Returns min when max <= min.
  float Range(float min, float max);
  /// Float in [0, 1], both included.
  float Value();
  std::uint64_t NextU64();

 private:
  std::uint64_t m_s[4];
};

}  // namespace rb
