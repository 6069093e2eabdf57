/*
 * Runs Recast's compact build, erosion and layer-region passes beside those of NavMeshPasses and
 * demands identical output. Block lists become a heightfield, and from it each side builds a
 * compact field of its own. The passes then edit that field in place, each starting from what the
 * one before left. Both fields are compared after every pass, so the first mismatch names the pass
 * that diverged.
 */
#include <gtest/gtest.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/navigation/NavMeshPasses.h"

namespace rb::test {
namespace {

constexpr int kSide = 48;
// Heights count voxels of 0.1, the cell height Field uses: 10 is a clearance of 1.0 and a climb of
// 4 is 0.4.
constexpr int kWalkableHeight = 10;
constexpr int kWalkableClimb = 4;

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldDeleter>;
using Compact = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;

// A block of voxels over cells [x0, x1) x [z0, z1), merged into what is there as the
// rasterizer merges: walkable unless `solid`.
struct Block {
  int x0, z0, x1, z1;
  int bottom, top;
  bool solid = false;
};

// Blocks go in list order, and order can matter: where spans overlap they merge, and tops within
// kWalkableClimb of each other keep the walkable area. Failures are EXPECTs because ASSERT needs a
// function returning void.
Heightfield Field(const std::vector<Block>& blocks) {
  Heightfield hf(rcAllocHeightfield());
  rcContext ctx(false);
  const float bmin[3] = {0, 0, 0}, bmax[3] = {kSide * 0.2f, 50, kSide * 0.2f};
  EXPECT_TRUE(rcCreateHeightfield(&ctx, *hf, kSide, kSide, bmin, bmax, 0.2f, 0.1f));
  for (const Block& b : blocks)
    for (int z = b.z0; z < b.z1; ++z)
      for (int x = b.x0; x < b.x1; ++x)
        EXPECT_TRUE(rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(b.bottom),
                              static_cast<unsigned short>(b.top),
                              b.solid ? RC_NULL_AREA : RC_WALKABLE_AREA, kWalkableClimb));
  return hf;
}

// A failed ASSERT leaves only this helper, so the caller runs the remaining passes and later
// mismatches in the same case may just follow from the first. The span count is checked first
// because it bounds the loop over both span arrays.
void ExpectSame(const rcCompactHeightfield& want, const rcCompactHeightfield& got) {
  ASSERT_EQ(want.spanCount, got.spanCount);
  EXPECT_EQ(want.maxRegions, got.maxRegions);
  EXPECT_EQ(want.borderSize, got.borderSize);
  EXPECT_EQ(want.bmax[1], got.bmax[1]);
  for (int c = 0; c < kSide * kSide; ++c) {
    ASSERT_EQ(want.cells[c].count, got.cells[c].count) << "cell " << c;
    // An empty cell owns no spans, so its index means nothing and may differ.
    if (want.cells[c].count) {
      ASSERT_EQ(want.cells[c].index, got.cells[c].index) << "cell " << c;
    }
  }
  for (int i = 0; i < want.spanCount; ++i) {
    const rcCompactSpan &a = want.spans[i], &b = got.spans[i];
    ASSERT_EQ(a.y, b.y) << "span " << i;
    ASSERT_EQ(a.h, b.h) << "span " << i;
    ASSERT_EQ(a.con, b.con) << "span " << i;
    ASSERT_EQ(a.reg, b.reg) << "span " << i;
    ASSERT_EQ(want.areas[i], got.areas[i]) << "span " << i;
  }
}

// Heaps of random blocks: stacked layers, steps within and beyond a climb, thin gaps. (Few
// enough walkable spans in a row for Recast's own region sweep, whose buffer holds a row's
// width of runs.)
std::vector<Block> Rubble(unsigned seed) {
  std::mt19937 random(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<Block> blocks = {{0, 0, kSide, kSide, 0, 2}};
  for (int i = 0; i < 40; ++i) {
    // Stopping at kSide - 2 leaves room for at least one cell after the clamp to kSide, so no
    // block is empty.
    const int x = uniform(0, kSide - 2), z = uniform(0, kSide - 2);
    const int bottom = uniform(0, 30);
    // Braced initializers evaluate left to right, which keeps the order of the random draws fixed.
    // One block in five on average is solid.
    blocks.push_back({x, z, std::min(kSide, x + uniform(1, 14)),
                      std::min(kSide, z + uniform(1, 14)), bottom, bottom + uniform(1, 8),
                      uniform(0, 4) == 0});
  }
  return blocks;
}

// Each case runs Recast's three passes and ours on the same field: every span, connection,
// area and region id must come out the same.
TEST(NavMeshPassesTest, CompactErosionAndRegionsMatchRecasts) {
  const std::vector<Block> floor = {{0, 0, kSide, kSide, 0, 2}};
  auto with = [&](std::vector<Block> extra) {
    std::vector<Block> blocks = floor;
    blocks.insert(blocks.end(), extra.begin(), extra.end());
    return blocks;
  };
  std::vector<Block> ramp = with({{30, 8, 44, 40, 20, 22}});  // a mezzanine, reached by steps
  // Each column rises 1 or 2 voxels, within the climb: x = 16 tops out at 3, x = 17 at 5 and x =
  // 29 at 23, one above the mezzanine's 22.
  for (int x = 16; x < 30; ++x) ramp.push_back({x, 20, x + 1, 26, 0, 2 + (x - 15) * 3 / 2});
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    // All in cells. The small island, 5 by 5, erodes to 3 by 3 and then to a single cell, far
    // below its minArea of 64.
    int radius, border, minArea;
  };
  const Case cases[] = {
      {"open floor", floor, 2, 5, 64},
      {"floor with a crate", with({{20, 20, 28, 30, 0, 25, true}}), 2, 5, 64},
      {"crate with a walkable top", with({{20, 20, 28, 30, 0, 25}}), 2, 5, 64},
      {"ledge", with({{0, 0, 22, kSide, 0, 12}}), 3, 6, 64},
      {"step within a climb", with({{0, 0, 22, kSide, 0, 5}}), 2, 5, 64},
      {"low ceiling", with({{10, 10, 30, 20, 8, 12, true}}), 2, 5, 64},
      {"mezzanine on steps", ramp, 2, 5, 64},
      {"island too small to keep", with({{20, 20, 25, 25, 0, 15}}), 1, 0, 64},
      {"no erosion, no border", with({{5, 5, 9, 40, 0, 30, true}}), 0, 0, 8},
      {"wide agent", with({{12, 12, 16, 16, 0, 30, true}}), 7, 10, 64},
      {"rubble", Rubble(1), 2, 5, 64},
      {"rubble, wide agent", Rubble(2), 4, 7, 16},
      {"rubble, narrow agent", Rubble(4), 1, 2, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rcContext ctx(false);
    Heightfield hf = Field(c.blocks);
    Compact want(rcAllocCompactHeightfield()), got(rcAllocCompactHeightfield());
    ASSERT_TRUE(rcBuildCompactHeightfield(&ctx, kWalkableHeight, kWalkableClimb, *hf, *want));
    std::vector<NavMeshPasses::EdgeSpan> edges;
    ASSERT_TRUE(
        NavMeshPasses::BuildCompactHeightfield(kWalkableHeight, kWalkableClimb, *hf, *got, edges));
    ExpectSame(*want, *got);

    ASSERT_TRUE(rcErodeWalkableArea(&ctx, c.radius, *want));
    // The edges collected by the build still fit here, since nothing has changed the areas since.
    NavMeshPasses::ErodeWalkableArea(c.radius, *got, edges);
    ExpectSame(*want, *got);
    // Again on the eroded field, where edges are found from its null spans.
    ASSERT_TRUE(rcErodeWalkableArea(&ctx, c.radius, *want));
    NavMeshPasses::ErodeWalkableArea(c.radius, *got, NavMeshPasses::EdgeSpans(*got));
    ExpectSame(*want, *got);

    ASSERT_TRUE(rcBuildLayerRegions(&ctx, *want, c.border, c.minArea));
    NavMeshPasses::BuildLayerRegions(*got, c.border, c.minArea);
    ExpectSame(*want, *got);
  }
}

}  // namespace
}  // namespace rb::test
