/*
 * Checks the packing of glyph bitmaps into square atlas pages, filling bitmaps with one value so
 * that a single texel tells whose pixels are there. The tests add glyphs under a key of face,
 * glyph and size, then read back both the returned placement and the page pixels. They also follow
 * the upload state a page carries: adding marks rows dirty, and MarkUploaded settles them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/text/GlyphAtlas.h"

namespace rb {
namespace {

// A w x h bitmap whose every texel holds `value`.
std::vector<std::uint8_t> Filled(int w, int h, std::uint8_t value) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, value);
}

// Takes offsets inside the glyph and adds the glyph's own corner. Rows are page.size texels apart,
// so the index must use the page's current size, which changes when the page grows.
std::uint8_t TexelAt(const GlyphAtlas& atlas, const AtlasGlyph& g, int dx, int dy) {
  const auto& page = atlas.pages()[g.page];
  return page.pixels[static_cast<std::size_t>(g.y + dy) * page.size + g.x + dx];
}

TEST(GlyphAtlasTest, StoresEachKeyOnceWithItsBitmapAndMarksTheRowsDirty) {
  GlyphAtlas atlas(64, 128);
  const auto bitmap = Filled(10, 12, 200);
  const AtlasGlyph& a = atlas.Add({0, 5, 20}, 10, 12, bitmap.data(), 10, 1, 11);
  // Compared by address: adding a known key must hand back the stored entry, not a second
  // placement.
  EXPECT_EQ(&atlas.Add({0, 5, 20}, 10, 12, bitmap.data(), 10, 1, 11), &a);
  EXPECT_EQ(atlas.Find({0, 5, 20}), &a);
  EXPECT_EQ(atlas.Find({0, 5, 21}), nullptr) << "another size is another glyph";
  EXPECT_EQ(atlas.Find({1, 5, 20}), nullptr) << "another face is another glyph";
  EXPECT_EQ(TexelAt(atlas, a, 0, 0), 200);
  EXPECT_EQ(TexelAt(atlas, a, 9, 11), 200);
  EXPECT_EQ(a.left, 1);
  EXPECT_EQ(a.top, 11);
  const auto& page = atlas.pages()[0];
  // A page that was not uploaded yet counts as resized, and its dirty rows must cover at least the
  // glyph's rows. After MarkUploaded the dirty range is empty, with begin equal to end.
  EXPECT_TRUE(page.resized);
  EXPECT_LE(page.dirtyBegin, a.y);
  EXPECT_GE(page.dirtyEnd, a.y + a.height);
  atlas.MarkUploaded(0);
  EXPECT_EQ(atlas.pages()[0].dirtyBegin, atlas.pages()[0].dirtyEnd);
  EXPECT_FALSE(atlas.pages()[0].resized);
}

TEST(GlyphAtlasTest, GlyphsNeverOverlap) {
  GlyphAtlas atlas(128, 128);
  std::vector<AtlasGlyph> placed;
  for (unsigned i = 0; i < 60; ++i) {
    // Widths run from 5 to 23 and heights from 6 to 22 in mixed order, so neighbours differ in
    // both.
    const int w = 5 + static_cast<int>(i % 7) * 3, h = 6 + static_cast<int>(i % 5) * 4;
    const auto bitmap = Filled(w, h, static_cast<std::uint8_t>(i + 1));
    placed.push_back(atlas.Add({0, i, 16}, w, h, bitmap.data(), w, 0, 0));
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const AtlasGlyph& a = placed[i];
      const AtlasGlyph& b = placed[j];
      const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                         a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  // Each bitmap was filled with i + 1, so a wrong value here names the glyph that wrote over it.
  for (std::size_t i = 0; i < placed.size(); ++i)
    EXPECT_EQ(TexelAt(atlas, placed[i], 0, 0), i + 1) << "a later glyph overwrote " << i;
}

// A full page doubles while it may (what is in it stays where it was), then a page opens.
TEST(GlyphAtlasTest, AFullPageGrowsThenANewPageOpens) {
  GlyphAtlas atlas(32, 64);
  const auto bitmap = Filled(20, 20, 77);
  const AtlasGlyph first = atlas.Add({0, 1, 20}, 20, 20, bitmap.data(), 20, 0, 0);
  // Clears the new page's resized flag, so the flag seen below can come only from the growth.
  atlas.MarkUploaded(0);
  // Two 20-texel glyphs need 40 in a row or column and the page has 32, so it doubles to 64.
  atlas.Add({0, 2, 20}, 20, 20, bitmap.data(), 20, 0, 0);
  ASSERT_EQ(atlas.pages().size(), 1u);
  EXPECT_EQ(atlas.pages()[0].size, 64);
  EXPECT_TRUE(atlas.pages()[0].resized);
  EXPECT_EQ(TexelAt(atlas, first, 5, 5), 77) << "grown page lost its glyph";
  EXPECT_EQ(atlas.Find({0, 1, 20})->x, first.x);
  // A 64-texel page holds at most 3 x 3 glyphs of 20, and eleven are asked for in all, so a second
  // page is certain.
  for (unsigned i = 3; i < 12; ++i) atlas.Add({0, i, 20}, 20, 20, bitmap.data(), 20, 0, 0);
  ASSERT_GE(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.Find({0, 11, 20})->page, static_cast<int>(atlas.pages().size()) - 1);
}

TEST(GlyphAtlasTest, InklessGlyphsTakeNoRoomAndOversizedOnesAreCut) {
  GlyphAtlas atlas(32, 64);
  const AtlasGlyph& space = atlas.Add({0, 3, 20}, 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(space.width, 0);
  EXPECT_TRUE(atlas.pages().empty());
  const auto huge = Filled(100, 100, 1);
  // 100 x 100 exceeds the largest page, 64, so the stored size must be cut to fit.
  const AtlasGlyph& big = atlas.Add({0, 4, 200}, 100, 100, huge.data(), 100, 0, 0);
  EXPECT_LE(big.x + big.width, 64);
  EXPECT_LE(big.y + big.height, 64);
}

}  // namespace
}  // namespace rb
