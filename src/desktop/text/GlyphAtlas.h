#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rb {

/// Which glyph bitmap: a face of FontSet, a glyph index in it and the em size in pixels.
struct GlyphKey {
  int face = 0;
  unsigned glyph = 0;
  int pixelSize = 0;
  bool operator==(const GlyphKey&) const = default;
};

/// Where a glyph bitmap sits and how it hangs off the pen position.
struct AtlasGlyph {
  int page = 0;
  /// Texel rectangle in the page (empty for a glyph without ink, e.g. a space).
  int x = 0, y = 0, width = 0, height = 0;
  /// Bitmap's left edge right of the pen and top edge above the baseline, pixels.
  int left = 0, top = 0;
};

/// Glyph coverage bitmaps packed into square one-byte-per-texel pages, shelf by shelf. A full
/// page grows (doubling, up to the maximum; texels already placed keep their positions), then
/// a new page opens. GL-free: TextRenderer uploads the rows each page marks dirty.
class GlyphAtlas {
 public:
  struct Page {
    int size = 0;
    std::vector<std::uint8_t> pixels;  // size * size, rows top first
    /// Rows [dirtyBegin, dirtyEnd) changed since the last MarkUploaded; `resized`: the whole
    /// page must be sent again (it grew).
    int dirtyBegin = 0;
    int dirtyEnd = 0;
    bool resized = true;
  };

  /// Pages start `initialSize` texels square and grow to `maxSize`.
  explicit GlyphAtlas(int initialSize = 1024, int maxSize = 2048);

  /// The glyph if stored, else null.
  const AtlasGlyph* Find(const GlyphKey& key) const;
  /// Stores a `width` x `height` bitmap (`pitch` bytes a row, top row first) and returns
  /// where; a bitmap larger than a page is cut to the page size.
  const AtlasGlyph& Add(const GlyphKey& key, int width, int height, const std::uint8_t* rows,
                        int pitch, int left, int top);

  const std::vector<Page>& pages() const { return m_pages; }
  /// Clears a page's dirty rows and resized flag once it has been sent.
  void MarkUploaded(int page);
  std::size_t GlyphCount() const { return m_glyphs.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const GlyphKey& k) const;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct PageShelves {
    std::vector<Shelf> shelves;
    int nextY = 0;
  };

  // Finds room for a w x h box (with padding) on `page`, false when there is none.
  bool Fit(int page, int w, int h, int& x, int& y);
  void Grow(int page);
  void OpenPage();

  int m_initialSize;
  int m_maxSize;
  std::vector<Page> m_pages;
  std::vector<PageShelves> m_shelves;
  std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> m_glyphs;
};

}  // namespace rb
