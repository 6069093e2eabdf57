#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/window/Window.h"

namespace rb::test {

/// A small hidden window for tests that need GL, or null with `why` set when this machine has
/// no display or no OpenGL ES 3.0 (the test then skips: run it under `xvfb-run -a`).
inline std::unique_ptr<Window> OpenTestWindow(std::string& why, int width = 320, int height = 180) {
  WindowOptions options;
  options.title = "rb_tests";
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.resizable = false;
  options.highDpi = false;
  options.allowOffscreen = true;  // no display at all still runs GL, invisibly
  WindowOpenResult result = Window::Open(options);
  why = result.message;
  return std::move(result.window);
}

/// True where a window must open (CTest's "windowed" run under Xvfb sets RB_REQUIRE_WINDOW=1):
/// there a missing window fails the test instead of skipping it.
inline bool WindowRequired() {
  const char* v = std::getenv("RB_REQUIRE_WINDOW");
  return v && std::string(v) == "1";
}

}  // namespace rb::test

/// Skips the running test for want of a window, or fails it where a window is required.
#define RB_SKIP_WITHOUT_WINDOW(why)                                   \
  do {                                                                \
    if (::rb::test::WindowRequired())                                 \
      FAIL() << "a window was required and did not open: " << (why);  \
    GTEST_SKIP() << "no window here: " << (why);                      \
  } while (0)

/// Opens `var` as a test window or skips the running test with the reason.
#define RB_OPEN_TEST_WINDOW_OR_SKIP(var, ...)                                 \
  std::string var##Why;                                                       \
  auto var = ::rb::test::OpenTestWindow(var##Why __VA_OPT__(, ) __VA_ARGS__); \
  if (!var) RB_SKIP_WITHOUT_WINDOW(var##Why)
