/*
 * Converts between an anchor and its two halves, and uses them to place a finished layout inside a
 * box. An anchor's number is row * 3 + column, so the split, join and mirror functions rely on the
 * order in which the enums list their values.
 */
#include "desktop/text/TextLayout.h"

#include <cmath>

namespace rb {

TextHAlign HorizontalOf(TextAnchor anchor) {
  // Value 5 gives column 5 % 3 = 2 (Right) and row 5 / 3 = 1 (Middle).
  return static_cast<TextHAlign>(static_cast<int>(anchor) % 3);
}

TextVAlign VerticalOf(TextAnchor anchor) {
  return static_cast<TextVAlign>(static_cast<int>(anchor) / 3);
}

TextAnchor MakeAnchor(TextHAlign h, TextVAlign v) {
  return static_cast<TextAnchor>(static_cast<int>(v) * 3 + static_cast<int>(h));
}

TextAnchor MirrorAnchor(TextAnchor anchor) {
  const TextHAlign h = HorizontalOf(anchor);
  const TextHAlign mirrored = h == TextHAlign::Left    ? TextHAlign::Right
                              : h == TextHAlign::Right ? TextHAlign::Left
                                                       : h;
  return MakeAnchor(mirrored, VerticalOf(anchor));
}

Vec2 PlaceLayout(const TextLayout& layout, const TextBox& box) {
  Vec2 at{box.x, box.y};
  switch (HorizontalOf(layout.anchor)) {
    case TextHAlign::Left: break;
    // A layout wider than the box makes this negative, so it overhangs both sides equally.
    case TextHAlign::Center: at.x += (box.width - layout.width) * 0.5f; break;
    case TextHAlign::Right: at.x += box.width - layout.width; break;
  }
  switch (VerticalOf(layout.anchor)) {
    case TextVAlign::Upper: break;
    case TextVAlign::Middle: at.y += (box.height - layout.height) * 0.5f; break;
    case TextVAlign::Lower: at.y += box.height - layout.height; break;
  }
  // Whole pixels keep glyph texels on pixel centres: no blur from a half-pixel offset.
  return {std::floor(at.x + 0.5f), std::floor(at.y + 0.5f)};
}

}  // namespace rb
