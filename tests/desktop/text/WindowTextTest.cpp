/*
 * Draws laid-out text into a real GL window and reads the pixels back, then checks the glyph quads
 * handed to callers that batch them themselves. Both tests open a test window first, because the
 * renderer's Init and the GL calls need its context, and skip where none can be opened. Text goes
 * from a request through Layout, then either to Draw or to Place. Each test ends by expecting an
 * empty GL error list.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "desktop/render/gl/GlCommands.h"
#include "desktop/text/TextRenderer.h"
#include "desktop/window/TestWindow.h"
#include "platform/log/Log.h"

namespace rb {
namespace {

struct Ink {
  int inside = 0;
  int outside = 0;
};

// Red pixels inside and outside `box` of a frame cleared black (rows top first).
Ink CountInk(const std::vector<std::uint8_t>& rgba, int width, int height, const TextBox& box) {
  Ink ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes a pixel with red first: at width 320, pixel (2, 1) starts at byte (320 + 2) * 4
      // = 1288. Red below 64 is not counted, so the faintest smoothed edges are no ink.
      if (rgba[(static_cast<std::size_t>(y) * width + x) * 4] < 64) continue;
      // The right and bottom edges are exclusive: {40, 50, 240, 80} holds x 40 to 279 and y 50 to
      // 129.
      const bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      ++(in ? ink.inside : ink.outside);
    }
  return ink;
}

TEST(WindowTextTest, DrawsAWordInsideItsBox) {
  RB_OPEN_TEST_WINDOW_OR_SKIP(window, 320, 180);
  Log log;
  CaptureSink sink;
  log.AddSink(&sink);
  TextRenderer text;
  // The sink was attached before Init, so a failure can print the first logged line.
  ASSERT_TRUE(text.Init(log)) << (sink.Lines().empty() ? "" : sink.Lines().front().text);

  TextRequest request;
  request.text = "Brawl مرحبا 直";
  request.pixelSize = 28;
  request.language = "ja";
  request.anchor = TextAnchor::MiddleCenter;
  const TextLayout& layout = text.Layout(request);
  ASSERT_FALSE(layout.missingGlyph);
  TextStyle style;
  style.colour = {1, 0, 0, 1};
  const TextBox box{40, 50, 240, 80};

  gl::SetViewport(0, 0, 320, 180);
  gl::Clear({0, 0, 0, 1});
  text.Draw(layout, box, style, 320, 180);
  const Ink ink = CountInk(window->ReadPixels(), 320, 180, box);
  EXPECT_GT(ink.inside, 200) << "too little ink for a 28 px line";
  EXPECT_EQ(ink.outside, 0);
  EXPECT_EQ(gl::TakeErrors(), std::vector<std::string>{});
  window->Swap();
}

// What an interface batch draws instead: quads with the atlas texture already uploaded and
// the outline copies under the text.
TEST(WindowTextTest, PlacedGlyphsCarryTheAtlasTextureAndTheOutline) {
  RB_OPEN_TEST_WINDOW_OR_SKIP(window, 160, 90);
  Log log;
  TextRenderer text;
  ASSERT_TRUE(text.Init(log));
  TextRequest request;
  request.text = "Hi";
  request.pixelSize = 20;
  const TextLayout& layout = text.Layout(request);
  TextStyle style;
  style.outlineWidth = 1;
  const auto placed = text.Place(layout, {10, 10, 100, 40}, style);
  // With an outline each layout quad is placed nine times, the outline copies and the text itself.
  ASSERT_EQ(placed.size(), layout.quads.size() * 9);
  for (const PlacedGlyph& g : placed) {
    EXPECT_NE(g.texture, 0u);
    EXPECT_TRUE(glIsTexture(g.texture));
    EXPECT_GT(g.u1, g.u0);
    EXPECT_LE(g.u1, 1.0f);
  }
  EXPECT_EQ(placed.back().colour, style.colour) << "the text itself comes last";
  EXPECT_EQ(placed.front().colour, style.outlineColour);
  EXPECT_EQ(gl::TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace rb
