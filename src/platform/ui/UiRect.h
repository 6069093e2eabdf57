#pragma once

#include "platform/math/Math.h"

namespace rb {

/// A rectangle on the screen in pixels: origin at the screen's top-left corner, x right,
/// y DOWN (as windows and touch events count). Canvas units run y up; UiLayout converts.
struct UiRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  /// Left and top edges inside, right and bottom outside, so neighbours never share a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
  bool Empty() const { return !(width > 0 && height > 0); }
  bool operator==(const UiRect&) const = default;
};

}  // namespace rb
