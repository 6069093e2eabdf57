#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "desktop/window/TestWindow.h"
#include "desktop/window/Window.h"

namespace rb {
namespace {

TEST(WindowTest, OpensAtTheAskedSizeWithAnEs3Context) {
  RB_OPEN_TEST_WINDOW_OR_SKIP(window, 320, 180);
  EXPECT_EQ(window->DrawableSize(), (Window::Size{320, 180}));
  EXPECT_EQ(window->WindowSize(), (Window::Size{320, 180}));
  EXPECT_EQ(window->GlVersion().rfind("OpenGL ES 3", 0), 0u) << window->GlVersion();
}

// Rows come back top first: the top half cleared red and the bottom half blue must read as
// red in the first row and blue in the last, whatever GL's own row order.
TEST(WindowTest, ReadPixelsReturnsTopRowFirst) {
  RB_OPEN_TEST_WINDOW_OR_SKIP(window, 64, 32);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 16, 64, 16);  // GL's y runs up: this is the top half
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const std::vector<std::uint8_t> pixels = window->ReadPixels();
  ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
  auto at = [&](int x, int y) { return pixels.data() + (y * 64 + x) * 4; };
  EXPECT_EQ(at(5, 0)[0], 255);
  EXPECT_EQ(at(5, 0)[2], 0);
  EXPECT_EQ(at(5, 31)[0], 0);
  EXPECT_EQ(at(5, 31)[2], 255);
  EXPECT_EQ(at(5, 31)[3], 255);
  window->Swap();
}

TEST(WindowTest, FullscreenTogglesAndComesBack) {
  RB_OPEN_TEST_WINDOW_OR_SKIP(window, 160, 90);
  ASSERT_FALSE(window->Fullscreen());
  if (!window->SetFullscreen(true)) GTEST_SKIP() << "this display has no fullscreen";
  EXPECT_TRUE(window->Fullscreen());
  EXPECT_TRUE(window->SetFullscreen(false));
  EXPECT_FALSE(window->Fullscreen());
}

}  // namespace
}  // namespace rb
