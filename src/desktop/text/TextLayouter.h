#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "desktop/text/FontSet.h"
#include "desktop/text/GlyphAtlas.h"
#include "desktop/text/TextLayout.h"

namespace rb {

class Log;

/// The GL-free half of text: fonts, fallback per run of characters, line breaking, shaping and
/// bidirectional order through raqm, glyphs rasterized into the CPU side of the atlas, and a
/// cache of layouts by request. Runs headless (tests need no window). Main thread only.
class TextLayouter {
 public:
  TextLayouter();
  ~TextLayouter();
  TextLayouter(const TextLayouter&) = delete;
  TextLayouter& operator=(const TextLayouter&) = delete;

  /// Opens the Noto fonts found under `fontRoot`. False, with one error line naming each font
  /// file missing, when some is absent; texts still lay out with the fonts that opened.
  bool Init(Log& log, const std::string& fontRoot = FontSet::kDefaultRoot);

  /// The layout of `request`, made on the first ask and cached by the whole request after
  /// that: the same object while it keeps being asked for. A layout not asked for while
  /// kCacheGeneration other texts were made is dropped (texts that change every frame, like a
  /// timer, would otherwise pile up), so hold the reference for a frame at most. Before Init
  /// opened a font every character counts as missing.
  const TextLayout& Layout(const TextRequest& request);

  /// Distinct texts laid out before the ones not asked for since are dropped.
  static constexpr std::size_t kCacheGeneration = 1024;

  /// Forgets every cached layout (the atlas keeps its glyphs).
  void ClearCache();
  /// Layouts cached now.
  std::size_t CachedLayouts() const { return m_cache.size() + m_older.size(); }
  /// How many layouts were shaped since construction (cache misses).
  std::size_t ShapedLayouts() const { return m_shaped; }

  /// The face a GlyphQuad::face names ("Noto Sans", "Noto Sans CJK JP", ...).
  const std::string& FaceName(int face) const { return m_fonts.Name(face); }
  const FontSet& fonts() const { return m_fonts; }
  GlyphAtlas& atlas() { return m_atlas; }
  const GlyphAtlas& atlas() const { return m_atlas; }

 private:
  struct RequestHash {
    std::size_t operator()(const TextRequest& r) const;
  };

  std::unique_ptr<TextLayout> Make(const TextRequest& request);
  // The glyph's place in the atlas, rasterizing it on first use; null without its face.
  const AtlasGlyph* Rasterize(const GlyphKey& key);

  FontSet m_fonts;
  GlyphAtlas m_atlas;
  using Cache = std::unordered_map<TextRequest, std::unique_ptr<TextLayout>, RequestHash>;
  // Layouts asked for in this generation, and in the one before (moved over when asked again).
  Cache m_cache;
  Cache m_older;
  std::size_t m_shaped = 0;
};

}  // namespace rb
