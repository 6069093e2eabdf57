/*
 * Draws repeatable pseudo-random numbers from four 64-bit words of state. The integer and float
 * draws all go through NextU64, which advances that state, so the order of calls decides the
 * values.
 */
#include "platform/core/Random.h"

namespace rb {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances `seed` on each call, so the four words differ.
  for (auto& s : m_s) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
  const std::uint64_t t = m_s[1] << 17;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  // Nothing is drawn here, so the sequence does not advance.
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
  constexpr std::uint64_t kMax = (1ULL << 24) - 1;
  // 24 bits fit a float exactly, so the largest draw gives exactly 1.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  float v = min + (max - min) * Value();
  // Rounding in the sum can land just above max.
  return v > max ? max : v;
}

}  // namespace rb
