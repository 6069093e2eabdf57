#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/ui/QuadBatch.h"

namespace rb {
namespace {

float Area(const std::vector<Vec2>& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The area-weighted centre of a polygon (fan triangles from the first point).
Vec2 Centroid(const std::vector<Vec2>& p) {
  Vec2 sum{0, 0};
  float total = 0;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    const float a = Area({p[0], p[i], p[i + 1]});
    sum += a * (p[0] + p[i] + p[i + 1]) / 3.0f;
    total += a;
  }
  return sum / total;
}

struct FillCase {
  PixelRect rect;
  FillSpec fill;
  float shownShare;  // of the rect's area
  Vec2 inside;       // where the shown part's centroid lies, as a fraction of the rect
};

class FillPolygonTest : public ::testing::TestWithParam<FillCase> {};

// The angles are chosen where the shown share is exact (a diagonal, a half), so the area pins
// the sweep's extent down without trigonometry in the test, and the centroid its start and
// direction.
TEST_P(FillPolygonTest, ShowsTheShareOfTheRectItsAmountAsksForOnTheSideItStarts) {
  const FillCase& c = GetParam();
  const std::vector<Vec2> polygon = FillPolygon(c.rect, c.fill);
  ASSERT_GE(polygon.size(), 3u);
  EXPECT_NEAR(Area(polygon), c.shownShare * c.rect.width * c.rect.height, 0.5f);
  for (Vec2 p : polygon) {
    EXPECT_GE(p.x, c.rect.x - 1e-3f);
    EXPECT_LE(p.x, c.rect.Right() + 1e-3f);
    EXPECT_GE(p.y, c.rect.y - 1e-3f);
    EXPECT_LE(p.y, c.rect.Bottom() + 1e-3f);
  }
  const Vec2 mean = Centroid(polygon);
  const Vec2 expected{c.rect.x + c.inside.x * c.rect.width, c.rect.y + c.inside.y * c.rect.height};
  EXPECT_NEAR(mean.x, expected.x, c.rect.width * 0.01f);
  EXPECT_NEAR(mean.y, expected.y, c.rect.height * 0.01f);
}

using FM = FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Methods, FillPolygonTest,
    ::testing::Values(
        // Bars from the left, from the right, from the bottom, from the top.
        FillCase{{10, 20, 200, 30}, {FM::Horizontal, 0.25f, 0}, 0.25f, {0.125f, 0.5f}},
        FillCase{{10, 20, 200, 30}, {FM::Horizontal, 0.25f, 1}, 0.25f, {0.875f, 0.5f}},
        FillCase{{0, 0, 40, 100}, {FM::Vertical, 0.3f, 0}, 0.3f, {0.5f, 0.85f}},
        FillCase{{0, 0, 40, 100}, {FM::Vertical, 0.3f, 1}, 0.3f, {0.5f, 0.15f}},
        // From the top clockwise a quarter is the upper right; counter-clockwise the upper
        // left; from the bottom clockwise the lower left. An eighth reaches a corner.
        FillCase{{0, 0, 100, 100}, {FM::Radial360, 0.25f, 2}, 0.25f, {0.75f, 0.25f}},
        FillCase{{0, 0, 100, 100}, {FM::Radial360, 0.25f, 2, false}, 0.25f, {0.25f, 0.25f}},
        FillCase{{0, 0, 100, 100}, {FM::Radial360, 0.25f, 0}, 0.25f, {0.25f, 0.75f}},
        FillCase{{0, 0, 100, 100}, {FM::Radial360, 0.125f, 2}, 0.125f, {0.6667f, 0.1667f}},
        FillCase{{0, 0, 100, 100}, {FM::Radial360, 0.75f, 2}, 0.75f, {0.5833f, 0.5833f}},
        // About the lower left corner clockwise from up: half is the upper left triangle;
        // about the upper right corner clockwise from down: the lower right one.
        FillCase{{0, 0, 80, 80}, {FM::Radial90, 0.5f, 0}, 0.5f, {0.3333f, 0.3333f}},
        FillCase{{0, 0, 80, 80}, {FM::Radial90, 0.5f, 2}, 0.5f, {0.6667f, 0.6667f}},
        FillCase{{0, 0, 80, 80}, {FM::Radial90, 0.5f, 0, false}, 0.5f, {0.6667f, 0.6667f}},
        // About the bottom centre clockwise from the left: a quarter reaches the upper left
        // corner, a half is the left half.
        FillCase{{0, 0, 200, 100}, {FM::Radial180, 0.25f, 0}, 0.25f, {0.1667f, 0.6667f}},
        FillCase{{0, 0, 200, 100}, {FM::Radial180, 0.5f, 0}, 0.5f, {0.25f, 0.5f}},
        FillCase{{5, 5, 60, 30}, {FM::Radial360, 1.0f, 0}, 1.0f, {0.5f, 0.5f}}));

TEST(FillPolygon, NothingShowsAtZeroOrForAnEmptyRect) {
  EXPECT_TRUE(FillPolygon({0, 0, 10, 10}, {FM::Radial360, 0}).empty());
  EXPECT_TRUE(FillPolygon({0, 0, 10, 10}, {FM::Horizontal, -1}).empty());
  EXPECT_TRUE(FillPolygon({0, 0, 0, 10}, {FM::Vertical, 1}).empty());
}

TEST(QuadBatch, ConsecutiveQuadsShareACommandUntilTheTextureOrScissorChanges) {
  QuadBatch batch;
  const UiTextureRef picture{7, 64, 64, UiTextureKind::Rgba};
  batch.AddRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
  batch.AddRect({10, 0, 10, 10}, Color{0, 1, 0, 1});
  batch.AddImage({0, 10, 10, 10}, picture, {0, 0, 1, 1}, Color{});
  batch.AddImage({10, 10, 10, 10}, picture, {0, 0, 1, 1}, Color{});
  batch.SetScissor(PixelRect{0, 0, 5, 5});
  batch.AddImage({20, 10, 10, 10}, picture, {0, 0, 1, 1}, Color{});
  batch.AddRect({0, 0, 10, 10}, Color{1, 1, 1, 0});  // invisible: not drawn at all

  ASSERT_EQ(batch.commands().size(), 3u);
  EXPECT_EQ(batch.commands()[0].indexCount, 12);
  EXPECT_EQ(batch.commands()[0].texture.kind, UiTextureKind::None);
  EXPECT_EQ(batch.commands()[1].texture.id, 7u);
  EXPECT_EQ(batch.commands()[1].firstIndex, 12);
  EXPECT_EQ(batch.commands()[1].indexCount, 12);
  EXPECT_FALSE(batch.commands()[1].scissor.has_value());
  EXPECT_EQ(batch.commands()[2].scissor, (PixelRect{0, 0, 5, 5}));
  EXPECT_EQ(batch.vertices().size(), 20u);
}

TEST(QuadBatch, ASlicedPictureKeepsItsCornersAndStretchesItsMiddle) {
  QuadBatch batch;
  const UiTextureRef panel{3, 64, 64, UiTextureKind::Rgba};
  batch.AddSliced({100, 50, 200, 100}, panel, SliceBorder{16, 16, 16, 16}, 1.5f, Color{});
  // Nine quads; the grid lines sit 24 px (16 texels at 1.5) in from each edge, and the
  // corner texels map to the 16-texel border of the picture.
  ASSERT_EQ(batch.vertices().size(), 36u);
  std::vector<float> xs, us;
  for (const UiVertex& v : batch.vertices()) {
    if (v.y != 50) continue;
    xs.push_back(v.x);
    us.push_back(v.u);
  }
  for (float x : xs) EXPECT_TRUE(x == 100 || x == 124 || x == 276 || x == 300) << x;
  for (float u : us) EXPECT_TRUE(u == 0 || u == 0.25f || u == 0.75f || u == 1) << u;

  // Borders larger than a small rect share it rather than overlap.
  batch.Clear();
  batch.AddSliced({0, 0, 30, 30}, panel, SliceBorder{20, 20, 20, 20}, 1, Color{});
  for (const UiVertex& v : batch.vertices()) {
    EXPECT_GE(v.x, 0);
    EXPECT_LE(v.x, 30);
  }
  bool middle = false;
  for (const UiVertex& v : batch.vertices()) middle |= v.x == 15;
  EXPECT_TRUE(middle);
}

TEST(QuadBatch, AFilledPictureSamplesTheMatchingPartOfItsTexture) {
  QuadBatch batch;
  batch.AddFilled({0, 0, 100, 20}, UiTextureRef{5, 8, 8, UiTextureKind::Rgba}, {0, 0, 1, 1},
                  Color{}, FillSpec{FM::Horizontal, 0.5f});
  float maxU = 0;
  for (const UiVertex& v : batch.vertices()) maxU = std::max(maxU, v.u);
  EXPECT_FLOAT_EQ(maxU, 0.5f);  // cut, not squeezed
}

}  // namespace
}  // namespace rb
