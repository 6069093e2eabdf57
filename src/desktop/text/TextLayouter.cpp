/*
 * Turns a text request into positioned glyph quads and keeps the results in a two-generation
 * cache. On a miss, Make decodes the text, splits it into paragraphs, picks fonts, wraps, shapes
 * each line and rasterizes its glyphs into the atlas; only then, with all widths known, does it
 * align the lines. Positions in a paragraph are code points and are turned into byte offsets of
 * the request for the caller. The font faces are shared state: their pixel size has to be set
 * before anything is measured or shaped.
 */
#include "desktop/text/TextLayouter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>

#include "desktop/text/LineBreaker.h"
#include "desktop/text/RaqmShaper.h"
#include "desktop/text/Utf8Text.h"
#include "platform/log/Log.h"

namespace rb {
namespace {

// Line metrics in pixels. All lines use the Latin face's, whatever script they hold, so a
// label keeps its height and baseline in every language.
struct LineMetrics {
  int ascent = 0;
  int height = 0;
};

LineMetrics MetricsAt(const FontSet& fonts, int pixels) {
  // FreeType gives these in 1/64 pixel, and adding 63 rounds up: 960 becomes 15, 961 becomes 16.
  // Without a Latin face the height is estimated from the size, so 14 pixels give an ascent of 15
  // and a height of 19.
  if (FT_Face face = fonts.Face(FontSet::kLatin))
    return {static_cast<int>((face->size->metrics.ascender + 63) / 64),
            static_cast<int>((face->size->metrics.height + 63) / 64)};
  return {static_cast<int>(std::lround(pixels * 1.07)),
          static_cast<int>(std::lround(pixels * 1.36))};
}

}  // namespace

// Covers the same fields that TextRequest's equality compares; a field added there should be mixed
// in here too, or requests differing only in it will collide.
std::size_t TextLayouter::RequestHash::operator()(const TextRequest& r) const {
  std::size_t h = std::hash<std::string>()(r.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<float>()(r.pixelSize));
  mix(std::hash<float>()(r.maxWidth));
  mix(static_cast<std::size_t>(r.anchor));
  mix(std::hash<std::string>()(r.language));
  return h;
}

TextLayouter::TextLayouter() = default;
TextLayouter::~TextLayouter() = default;

bool TextLayouter::Init(Log& log, const std::string& fontRoot) {
  return m_fonts.Open(log, fontRoot);
}

// Destroys the layouts, so references obtained from Layout dangle afterwards. The count of shaped
// layouts goes on.
void TextLayouter::ClearCache() {
  m_cache.clear();
  m_older.clear();
}

const TextLayout& TextLayouter::Layout(const TextRequest& request) {
  if (auto it = m_cache.find(request); it != m_cache.end()) return *it->second;
  if (auto it = m_older.find(request); it != m_older.end()) {
    // Moving the pointer keeps the layout where it is: references stay good.
    auto node = m_older.extract(it);
    return *m_cache.insert(std::move(node)).position->second;
  }
  // A full generation becomes the older one, which destroys the layouts still waiting there. Only
  // a miss checks the size, so layouts moved back from the older map can take this one past the
  // limit for a while.
  if (m_cache.size() >= kCacheGeneration) m_older = std::move(m_cache), m_cache.clear();
  ++m_shaped;
  return *m_cache.emplace(request, Make(request)).first->second;
}

std::unique_ptr<TextLayout> TextLayouter::Make(const TextRequest& request) {
  auto layout = std::make_unique<TextLayout>();
  // At least one pixel, so a zero or negative size still gives the faces a usable height.
  const int pixels = std::max(1, static_cast<int>(std::lround(request.pixelSize)));
  for (int face = 0; face < FontSet::kFaceCount; ++face) m_fonts.SetPixelSize(face, pixels);
  const LineMetrics metrics = MetricsAt(m_fonts, pixels);
  layout->lineHeight = static_cast<float>(metrics.height);
  layout->anchor = request.anchor;
  // Empty text has no lines and a zero box, but its line height is already set.
  if (request.text.empty()) return layout;

  const Utf8Text decoded = Utf8Text::Decode(request.text);
  const int cjkFace = CjkFaceFor(request.language, decoded.chars);

  std::vector<std::vector<GlyphQuad>> lineQuads;
  std::size_t paragraphStart = 0;
  bool first = true;
  // The comparison includes the end so that a final newline yields an empty last line: "a\n" has
  // size 2, and the second pass starts at 2.
  while (paragraphStart <= decoded.chars.size()) {
    std::size_t paragraphEnd = decoded.chars.find(U'\n', paragraphStart);
    if (paragraphEnd == std::u32string::npos) paragraphEnd = decoded.chars.size();
    std::u32string paragraph = decoded.chars.substr(paragraphStart, paragraphEnd - paragraphStart);
    // Only the last character is dropped and tabs are replaced one for one, so paragraph positions
    // still match decoded.offsets.
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    // A tab is spacing here, not a column stop.
    std::replace(paragraph.begin(), paragraph.end(), U'\t', U' ');

    const bool rtl = IsRightToLeftParagraph(paragraph);
    if (first) layout->rightToLeft = rtl;
    first = false;
    const std::vector<FontRun> runs = SplitByFont(paragraph, m_fonts, cjkFace, &layout->missing);

    // Lines are found in logical order, then each is shaped and reordered on its own.
    std::vector<LineSpan> spans{{0, paragraph.size()}};
    if (request.maxWidth > 0 && !paragraph.empty()) {
      // This pass only measures. Its glyphs are discarded, because joining and reordering depend
      // on where the lines end up being cut.
      const ShapedLine whole =
          ShapeLine(m_fonts, paragraph, 0, paragraph.size(), runs, request.language, rtl);
      spans = BreakLines(paragraph, LogicalAdvances(whole, paragraph.size()), request.maxWidth);
    }
    for (const LineSpan& span : spans) {
      // Trailing spaces are left out of shaping and width, while textEnd still uses span.end, so
      // the byte range includes them.
      std::size_t end = span.end;
      while (end > span.begin && IsCollapsibleSpace(paragraph[end - 1])) --end;
      const ShapedLine shaped =
          ShapeLine(m_fonts, paragraph, span.begin, end, runs, request.language, rtl);
      const int lineIndex = static_cast<int>(layout->lines.size());
      TextLine line;
      line.baseline = static_cast<float>(lineIndex * metrics.height + metrics.ascent);
      line.width = shaped.advance / 64.0f;
      line.textBegin = decoded.offsets[paragraphStart + span.begin];
      line.textEnd = decoded.offsets[paragraphStart + span.end];
      line.rightToLeft = rtl;
      std::vector<GlyphQuad> quads;
      // The pen stays in 1/64 pixel and only the drawn position is rounded, so rounding errors
      // don't add up along the line.
      int pen = 0;
      for (const ShapedGlyph& g : shaped.glyphs) {
        // Glyph 0 is the font's missing-character box; characters that show nothing anyway are not
        // reported.
        if (g.glyph == 0 && !IsInvisibleCharacter(paragraph[g.cluster])) {
          layout->missingGlyph = true;
          const char32_t c = paragraph[g.cluster];
          if (std::find(layout->missing.begin(), layout->missing.end(), c) == layout->missing.end())
            layout->missing.push_back(c);
        }
        const AtlasGlyph* atlasGlyph = Rasterize({g.face, g.glyph, pixels});
        if (atlasGlyph && atlasGlyph->width > 0) {
          GlyphQuad q;
          q.x0 = static_cast<float>(std::lround((pen + g.xOffset) / 64.0) + atlasGlyph->left);
          // Font offsets point up and the box's y points down, hence the subtractions: baseline 15
          // and top 11 put the ink's upper edge at 4.
          q.y0 = line.baseline - static_cast<float>(std::lround(g.yOffset / 64.0)) -
                 static_cast<float>(atlasGlyph->top);
          q.x1 = q.x0 + static_cast<float>(atlasGlyph->width);
          q.y1 = q.y0 + static_cast<float>(atlasGlyph->height);
          q.page = atlasGlyph->page;
          q.u0 = atlasGlyph->x;
          q.v0 = atlasGlyph->y;
          q.u1 = atlasGlyph->x + atlasGlyph->width;
          q.v1 = atlasGlyph->y + atlasGlyph->height;
          q.face = g.face;
          q.glyph = g.glyph;
          q.cluster = decoded.offsets[paragraphStart + g.cluster];
          q.line = lineIndex;
          quads.push_back(q);
        }
        // Advances for glyphs without ink as well, which is what makes a space take up room.
        pen += g.xAdvance;
      }
      layout->lines.push_back(line);
      // Quads wait here, by line, because a line's x depends on the widest line, not known until
      // the loop ends.
      lineQuads.push_back(std::move(quads));
    }
    paragraphStart = paragraphEnd + 1;
  }
  // SplitByFont may have listed characters for which no glyph 0 turned up above.
  if (!layout->missing.empty()) layout->missingGlyph = true;

  for (const TextLine& line : layout->lines) layout->width = std::max(layout->width, line.width);
  // Rounded up so the widest line fits: 80.2 becomes 81.
  layout->width = std::ceil(layout->width);
  layout->height = static_cast<float>(layout->lines.size()) * layout->lineHeight;
  layout->anchor = layout->rightToLeft ? MirrorAnchor(request.anchor) : request.anchor;
  // Each line sits in the box by its own paragraph's reading direction.
  for (std::size_t i = 0; i < layout->lines.size(); ++i) {
    TextLine& line = layout->lines[i];
    const TextAnchor anchor = line.rightToLeft ? MirrorAnchor(request.anchor) : request.anchor;
    const TextHAlign h = HorizontalOf(anchor);
    // In a box of 81 a line of 60 leaves 21; centred it starts at 10.5, floored to 10 to stay on
    // whole pixels.
    const float room = layout->width - line.width;
    line.x = std::floor(h == TextHAlign::Left ? 0.0f : h == TextHAlign::Center ? room / 2 : room);
    line.firstQuad = static_cast<int>(layout->quads.size());
    line.quadCount = static_cast<int>(lineQuads[i].size());
    // Only x moves, since y was fixed from the baseline when the quad was made.
    for (GlyphQuad q : lineQuads[i]) {
      q.x0 += line.x;
      q.x1 += line.x;
      layout->quads.push_back(q);
    }
  }
  return layout;
}

const AtlasGlyph* TextLayouter::Rasterize(const GlyphKey& key) {
  if (const AtlasGlyph* known = m_atlas.Find(key)) return known;
  FT_Face face = m_fonts.Face(key.face);
  if (!face) return nullptr;
  m_fonts.SetPixelSize(key.face, key.pixelSize);
  // A glyph that fails to load or isn't 8-bit grey is stored with no size, so later lookups find
  // the entry instead of trying again, and Make draws no quad for it.
  if (FT_Load_Glyph(face, key.glyph, FT_LOAD_RENDER) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    return &m_atlas.Add(key, 0, 0, nullptr, 0, 0, 0);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // The bitmap belongs to the face's glyph slot, which the next load overwrites, so it is handed
  // over at once.
  return &m_atlas.Add(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                      bitmap.buffer, bitmap.pitch, face->glyph->bitmap_left,
                      face->glyph->bitmap_top);
}

}  // namespace rb
