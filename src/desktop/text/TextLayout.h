#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiEnums.h"

// What the text module takes and gives. Every length here is in drawable pixels, origin at the
// top left, y down (as the interface pass measures its rectangles).

namespace rb {

/// Horizontal and vertical halves of an anchor (TextAnchor: the Text widget's alignment,
/// platform/ui/UiEnums.h).
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Upper, Middle, Lower };

/// One text to lay out. Text, size, width, anchor and language make the layout's cache key;
/// the drawing style (colour, outline, shadow) is given at drawing time.
struct TextRequest {
  /// UTF-8; '\n' starts a new paragraph.
  std::string text;
  /// Em size in pixels (rounded to whole pixels for rasterizing).
  float pixelSize = 14;
  /// Lines wrap at break opportunities to stay within this width; 0 or less: no wrapping.
  float maxWidth = 0;
  /// Horizontal half is flipped Left <-> Right for a right-to-left paragraph.
  TextAnchor anchor = TextAnchor::UpperLeft;
  /// BCP-47 language ("ja", "zh", "zh-TW", "ko", "ar", ...) or empty. Picks the regional CJK
  /// face for ideographs; never picks a font for other scripts (coverage does).
  std::string language;

  bool operator==(const TextRequest&) const = default;
};

/// One glyph's ink, ready to draw. Glyphs without ink (spaces) have no quad.
struct GlyphQuad {
  /// Ink rectangle relative to the layout box's top left.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Atlas page and texel rectangle in it (texels, not 0..1: a page may grow, which keeps
  /// texel positions; divide by the page's current size when drawing).
  int page = 0;
  int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  /// Font face that drew it (TextLayouter::FaceName tells which) and its glyph index there.
  int face = 0;
  unsigned glyph = 0;
  /// Byte offset in the request's text of the first character this glyph shows.
  std::uint32_t cluster = 0;
  /// Which entry of TextLayout::lines it belongs to.
  int line = 0;
};

/// One laid-out line, in visual order.
struct TextLine {
  /// Quads [firstQuad, firstQuad + quadCount) of TextLayout::quads.
  int firstQuad = 0;
  int quadCount = 0;
  /// Pen start and advance width (trailing spaces excluded) relative to the box.
  float x = 0;
  float width = 0;
  /// Baseline, relative to the box's top.
  float baseline = 0;
  /// Byte range of the logical text this line holds.
  std::uint32_t textBegin = 0;
  std::uint32_t textEnd = 0;
  /// Its paragraph's base direction.
  bool rightToLeft = false;
};

/// A shaped, wrapped and aligned text, owned by the layouter's cache: hold the reference for
/// one frame and ask again the next (asking again is a lookup; see TextLayouter::Layout).
struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  /// Box the quads are relative to: the widest line (or maxWidth when wrapping) by
  /// lines * lineHeight.
  float width = 0;
  float height = 0;
  float lineHeight = 0;
  /// The anchor after flipping for a right-to-left first paragraph.
  TextAnchor anchor = TextAnchor::UpperLeft;
  /// The first paragraph's base direction.
  bool rightToLeft = false;
  /// Some character had no glyph in any font (drawn as the primary font's box, "tofu").
  bool missingGlyph = false;
  /// The code points that had none, in text order, each once.
  std::vector<char32_t> missing;
};

/// How a layout is drawn. Outline and shadow are extra copies of the glyphs under the text.
struct TextStyle {
  /// Display-space colour, straight alpha.
  Color colour{0.196f, 0.196f, 0.196f, 1.0f};
  /// Outline copies at 8 offsets this many pixels away; 0: none.
  float outlineWidth = 0;
  Color outlineColour{0, 0, 0, 0.5f};
  /// Shadow copy offset in pixels (x right, y down); zero: none.
  Vec2 shadowOffset{0, 0};
  Color shadowColour{0, 0, 0, 0.5f};
};

/// A rectangle in drawable pixels, origin top left, y down.
struct TextBox {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

/// One quad of a placed text in drawable pixels with its texture and colour: what an
/// interface batch appends (outline and shadow copies come first, in drawing order).
struct PlacedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Texture coordinates in 0..1 of `texture` (the atlas page's GL name; its red channel is
  /// ink coverage), top left = (0, 0).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  unsigned texture = 0;
  int textureWidth = 1;
  int textureHeight = 1;
  Color colour;
};

TextHAlign HorizontalOf(TextAnchor anchor);
TextVAlign VerticalOf(TextAnchor anchor);
TextAnchor MakeAnchor(TextHAlign h, TextVAlign v);
/// Left and Right exchanged (what a right-to-left paragraph shows for a left-aligned label).
TextAnchor MirrorAnchor(TextAnchor anchor);

/// Top left of a layout's box placed in `box` by the layout's (flipped) anchor.
Vec2 PlaceLayout(const TextLayout& layout, const TextBox& box);

}  // namespace rb
