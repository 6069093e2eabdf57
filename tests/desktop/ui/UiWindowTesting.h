#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/ui/UiPass.h"
#include "desktop/window/TestWindow.h"
#include "desktop/window/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace rb::test {

/// The front end on a small hidden window for interface tests: the world is not drawn (its
/// sky is), so frames are quick and every pixel that is not sky is the interface's.
inline DesktopFrontEnd* OpenUiWindow(Engine& engine, std::string& why, int width = 480,
                                     int height = 270) {
  DesktopOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.sound = false;
  o.allowOffscreen = true;
  o.drawWorld = false;
  DesktopFrontEnd* frontEnd = DesktopFrontEnd::Install(engine, o, why);
  if (frontEnd) frontEnd->SetUnpaced();
  return frontEnd;
}

/// One captured frame, RGBA8, top row first.
struct Frame {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;

  static Frame Of(DesktopFrontEnd& frontEnd) {
    const Window::Size size = frontEnd.window().DrawableSize();
    return {frontEnd.Capture(), size.width, size.height};
  }
  Color At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(static_cast<int>(y), 0, height - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  /// Pixels of `rect` whose colour is further than `threshold` from `background`.
  int Ink(const UiRect& rect, Color background, float threshold = 0.25f) const {
    int ink = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.Bottom()); ++y)
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.Right()); ++x)
        ink += Distance(At(x, y), background) > threshold;
    return ink;
  }
  static float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
};

/// Where `object` was laid out in the last drawn frame (drawable pixels).
inline UiRect RectOf(DesktopFrontEnd& frontEnd, const GameObject& object) {
  const UiElement* e = frontEnd.ui()->screen().Refresh().Find(object);
  return e ? e->rect : UiRect{};
}

/// Queues what SDL would send for a drawable-pixel point of the window.
inline void PushMouse(DesktopFrontEnd& frontEnd, Uint32 type, Vec2 pixel) {
  const Window::Size d = frontEnd.window().DrawableSize();
  const Window::Size w = frontEnd.window().WindowSize();
  SDL_Event e{};
  e.type = type;
  const int x = static_cast<int>(pixel.x * w.width / d.width);
  const int y = static_cast<int>(pixel.y * w.height / d.height);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

inline void PushFinger(DesktopFrontEnd& frontEnd, Uint32 type, SDL_FingerID finger, Vec2 pixel) {
  const Window::Size d = frontEnd.window().DrawableSize();
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = pixel.x / static_cast<float>(d.width);
  e.tfinger.y = pixel.y / static_cast<float>(d.height);
  SDL_PushEvent(&e);
}

}  // namespace rb::test

/// Opens the interface window as `var` or skips (fails where a window is required).
#define RB_OPEN_UI_WINDOW_OR_SKIP(var, engine)                             \
  std::string var##Why;                                                    \
  ::rb::DesktopFrontEnd* var = ::rb::test::OpenUiWindow(engine, var##Why); \
  if (!var) RB_SKIP_WITHOUT_WINDOW(var##Why)
