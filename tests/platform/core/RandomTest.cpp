/*
 * Pins down the random generator's contract: a seed fixes the whole sequence, integer ranges leave
 * out their upper end, float ranges may reach theirs, and an empty or reversed range gives back
 * min. Each test seeds its generators with constants, so a failure repeats on the next run. The
 * range tests draw in bulk and check both that no value falls outside and that the draws spread
 * over the span.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/Random.h"

namespace rb {
namespace {

constexpr int kDraws = 20000;

std::vector<std::uint64_t> Draws(Random& r, int n) {
  std::vector<std::uint64_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.NextU64());
  return out;
}

TEST(RandomTest, SameSeedReplaysAndOtherSeedsDiffer) {
  Random a(42), b(42), c(43), zero(0);
  const auto first = Draws(a, 64);
  EXPECT_EQ(first, Draws(b, 64));
  EXPECT_NE(first, Draws(c, 64));
  EXPECT_NE(first, Draws(zero, 64));
  // Seed 0 is a seed like any other: it must not leave the generator stuck.
  EXPECT_EQ(std::set<std::uint64_t>(first.begin(), first.end()).size(), first.size());

  // Reseeding starts the sequence over, whatever was drawn before.
  a.Seed(42);
  EXPECT_EQ(Draws(a, 64), first);

  // The engine seeds its own generator from its options.
  EngineOptions options;
  options.seed = 42;
  // Both sequences are compared from their first number, so starting the engine must not draw from
  // its generator.
  StandardEngine engine(options);
  Random same(42);
  EXPECT_EQ(Draws(engine.random(), 16), Draws(same, 16));
}

struct IntRangeCase {
  int min;
  int max;
};

TEST(RandomTest, IntRangeIsHalfOpenAndReachesEveryValue) {
  const IntRangeCase cases[] = {{0, 1}, {3, 7}, {-5, 2}, {-2, 0}};
  Random r(7);
  for (const IntRangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Every draw already passed the bounds checks, so the set reaches this size only if each value
    // came up: [-5, 2) holds the 7 values -5 to 1.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "some value never came up";
  }
}

// INT_MAX - INT_MIN is 2^32 - 1, which does not fit an int, so the width of this range has to be
// computed in a wider or unsigned type.
TEST(RandomTest, IntRangeSpanningAllIntsStaysInRange) {
  Random r(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyOrReversedRangesReturnMin) {
  Random r(3);
  const IntRangeCase ints[] = {{5, 5}, {5, 2}, {INT_MAX, INT_MIN}};
  for (const IntRangeCase& c : ints) EXPECT_EQ(r.Range(c.min, c.max), c.min);
  EXPECT_EQ(r.Range(1.0f, 1.0f), 1.0f);
  EXPECT_EQ(r.Range(2.5f, -1.0f), 2.5f);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min;
    float max;
  };
  // The last ones are spans where min + span * value rounds past max without a guard.
  const Case cases[] = {{0.0f, 1.0f},        {-3.0f, 3.0f},   {0.1f, 0.3f},
                        {1e7f, 1e7f + 3.0f}, {-1e-6f, 1e-6f}, {1.0f, 1.0000001f}};
  Random r(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    // Starting each at the opposite end lets the first draw replace both.
    float lo = c.max, hi = c.min;
    for (int i = 0; i < kDraws; ++i) {
      const float v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LE(lo, c.min + (c.max - c.min) * 0.01f);
    // On spans of very few floats the 1% margin rounds away. For {1.0f, 1.0000001f}, two
    // neighbouring floats, the bound is max itself, so max has to be drawn.
    EXPECT_GE(hi, c.max - (c.max - c.min) * 0.01f);
  }
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace rb
