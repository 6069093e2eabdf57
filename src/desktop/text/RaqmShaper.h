#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop/text/FontFallback.h"

namespace rb {

class FontSet;

/// One shaped glyph, in visual order left to right. Lengths in 1/64 pixel (FreeType's 26.6).
struct ShapedGlyph {
  int face = 0;
  unsigned glyph = 0;
  int xAdvance = 0;
  int xOffset = 0;
  int yOffset = 0;
  /// Code point index (into the text given to Shape) of the character it starts from.
  std::size_t cluster = 0;
};

/// The glyphs of one line and its total advance.
struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;
  int advance = 0;
  bool ok = false;
};

/// Shapes code points [begin, end) of `text` as one line through raqm: bidirectional runs in
/// the paragraph's base direction `rightToLeft` (set, never guessed from the line, so a line
/// of a right-to-left paragraph that starts with digits stays right-to-left), scripts
/// itemized, each run in its face from `runs`, `language` (may be empty) for every run. The
/// faces must already be at the wanted pixel size.
ShapedLine ShapeLine(const FontSet& fonts, std::u32string_view text, std::size_t begin,
                     std::size_t end, const std::vector<FontRun>& runs, std::string_view language,
                     bool rightToLeft);

/// Each code point's share of the advance when `text` is shaped as one line (all of a
/// cluster's advance on its first code point), in pixels: what line breaking measures with.
std::vector<float> LogicalAdvances(const ShapedLine& line, std::size_t length);

/// The base direction of a paragraph by its first strong character (Unicode's rule P2/P3);
/// left-to-right when it has none.
bool IsRightToLeftParagraph(std::u32string_view text);

}  // namespace rb
