/*
 * Turns a slice of a paragraph into positioned glyphs: text, direction, fonts and language go into
 * raqm, and the result is copied out into plain structs. The layouter asks for the direction
 * first, shapes the whole paragraph so that LogicalAdvances can measure it, then shapes each
 * wrapped line again. Nothing is kept between calls, but the faces' current pixel size sets the
 * scale of every length.
 */
#include "desktop/text/RaqmShaper.h"

#include <fribidi.h>
#include <raqm.h>

#include <algorithm>
#include <string>

#include "desktop/text/FontSet.h"

namespace rb {

ShapedLine ShapeLine(const FontSet& fonts, std::u32string_view text, std::size_t begin,
                     std::size_t end, const std::vector<FontRun>& runs, std::string_view language,
                     bool rightToLeft) {
  ShapedLine out;
  if (end <= begin) {
    out.ok = true;
    return out;
  }
  raqm_t* rq = raqm_create();
  if (!rq) return out;
  const std::size_t length = end - begin;
  static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
  bool ok = raqm_set_text(rq, reinterpret_cast<const std::uint32_t*>(text.data() + begin), length);
  ok = ok && raqm_set_par_direction(rq, rightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
  // Runs are in paragraph positions, raqm wants positions within the line: for the line [10, 20) a
  // run [5, 14) is clipped to [10, 14) and passed as start 0, length 4.
  for (const FontRun& run : runs) {
    const std::size_t from = std::max(run.begin, begin);
    const std::size_t to = std::min(run.end, end);
    if (from >= to) continue;
    FT_Face face = fonts.Face(run.face);
    if (!face) face = fonts.Face(FontSet::kLatin);
    // When neither the run's own face nor the Latin one is open, the first open face serves; with
    // none at all the line comes back with ok false and no glyphs.
    for (int f = 0; !face && f < FontSet::kFaceCount; ++f) face = fonts.Face(f);
    if (!face) {
      raqm_destroy(rq);
      return out;
    }
    ok = ok && raqm_set_freetype_face_range(rq, face, from - begin, to - from);
  }
  if (!language.empty()) {
    const std::string lang(language);
    ok = ok && raqm_set_language(rq, lang.c_str(), 0, length);
  }
  ok = ok && raqm_layout(rq);
  if (ok) {
    std::size_t count = 0;
    const raqm_glyph_t* glyphs = raqm_get_glyphs(rq, &count);
    out.glyphs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      ShapedGlyph g;
      g.face = FontSet::kLatin;
      // raqm reports an FT_Face, so the index is found again by comparing pointers.
      for (int f = 0; f < FontSet::kFaceCount; ++f)
        if (fonts.Face(f) == glyphs[i].ftface) g.face = f;
      g.glyph = glyphs[i].index;
      g.xAdvance = glyphs[i].x_advance;
      g.xOffset = glyphs[i].x_offset;
      g.yOffset = glyphs[i].y_offset;
      // Clusters count from the line's start; in a line beginning at 40, cluster 3 becomes 43.
      g.cluster = begin + glyphs[i].cluster;
      out.advance += g.xAdvance;
      out.glyphs.push_back(g);
    }
    out.ok = true;
  }
  raqm_destroy(rq);
  return out;
}

std::vector<float> LogicalAdvances(const ShapedLine& line, std::size_t length) {
  std::vector<float> advances(length, 0.0f);
  // Several glyphs may share a cluster, so advances are summed; 640 units add 10 pixels.
  for (const ShapedGlyph& g : line.glyphs)
    if (g.cluster < length) advances[g.cluster] += g.xAdvance / 64.0f;
  return advances;
}

bool IsRightToLeftParagraph(std::u32string_view text) {
  if (text.empty()) return false;
  std::vector<FriBidiCharType> types(text.size());
  fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()),
                         static_cast<FriBidiStrIndex>(text.size()), types.data());
  const FriBidiParType direction =
      fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
  return direction == FRIBIDI_PAR_RTL;
}

}  // namespace rb
