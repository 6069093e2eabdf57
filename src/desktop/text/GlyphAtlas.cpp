/*
 * Packs glyph bitmaps into square pages and remembers where each one went. Add returns a known
 * glyph at once; otherwise it asks Fit for a place on the newest page, calling Grow or OpenPage
 * until there is one, then copies the rows and widens the page's dirty range. m_pages and
 * m_shelves run in parallel, one entry per page. An uploader reads the dirty range and the resized
 * flag and clears both with MarkUploaded.
 */
#include "desktop/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace rb {
namespace {

// Empty texels around every glyph, so linear filtering never reads a neighbour's ink.
constexpr int kPadding = 1;

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
  return (static_cast<std::size_t>(k.glyph) * 31 + static_cast<std::size_t>(k.face)) * 1021 +
         static_cast<std::size_t>(k.pixelSize);
}

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : m_initialSize(std::max(16, initialSize)), m_maxSize(std::max(m_initialSize, maxSize)) {}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
  auto it = m_glyphs.find(key);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

const AtlasGlyph& GlyphAtlas::Add(const GlyphKey& key, int width, int height,
                                  const std::uint8_t* rows, int pitch, int left, int top) {
  if (const AtlasGlyph* known = Find(key)) return *known;
  AtlasGlyph glyph;
  glyph.left = left;
  glyph.top = top;
  if (width > 0 && height > 0 && rows) {
    // The cut also guarantees that the loop below ends: the padded box is never larger than
    // m_maxSize, so an empty page grown to full size can hold it.
    const int limit = m_maxSize - 2 * kPadding;
    width = std::min(width, limit);
    height = std::min(height, limit);
    if (m_pages.empty()) OpenPage();
    int page = static_cast<int>(m_pages.size()) - 1;
    int x = 0, y = 0;
    // Only the newest page takes glyphs; it grows until the largest size, then a page opens.
    while (!Fit(page, width, height, x, y)) {
      if (m_pages[page].size < m_maxSize) {
        Grow(page);
      } else {
        OpenPage();
        page = static_cast<int>(m_pages.size()) - 1;
      }
    }
    // Taken only after the loop, because OpenPage can reallocate m_pages and leave an earlier
    // reference dangling.
    Page& p = m_pages[page];
    for (int row = 0; row < height; ++row)
      std::memcpy(&p.pixels[static_cast<std::size_t>(y + row) * p.size + x],
                  rows + static_cast<std::ptrdiff_t>(row) * pitch, width);
    // Equal bounds mean nothing is dirty. Otherwise the range becomes the span of both: rows 5 to
    // 10 joined with 40 to 50 give 5 to 50, and the rows between are sent along.
    if (p.dirtyBegin == p.dirtyEnd) {
      p.dirtyBegin = y;
      p.dirtyEnd = y + height;
    } else {
      p.dirtyBegin = std::min(p.dirtyBegin, y);
      p.dirtyEnd = std::max(p.dirtyEnd, y + height);
    }
    glyph.page = page;
    glyph.x = x;
    glyph.y = y;
    glyph.width = width;
    glyph.height = height;
  }
  // Glyphs without ink are stored too, so Find knows them next time. References into an
  // unordered_map survive later insertions.
  return m_glyphs.emplace(key, glyph).first->second;
}

bool GlyphAtlas::Fit(int page, int w, int h, int& x, int& y) {
  const int size = m_pages[page].size;
  PageShelves& shelves = m_shelves[page];
  const int boxW = w + 2 * kPadding;
  const int boxH = h + 2 * kPadding;
  // The lowest shelf that is tall enough without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves.shelves) {
    // A box 20 high accepts shelves from 20 to 30 high; at 31 the test reads 62 <= 60 and fails.
    if (shelf.height >= boxH && shelf.height * 2 <= boxH * 3 && size - shelf.x >= boxW &&
        (!best || shelf.height < best->height))
      best = &shelf;
  }
  if (!best) {
    if (size - shelves.nextY < boxH || size < boxW) return false;
    shelves.shelves.push_back({shelves.nextY, boxH, 0});
    shelves.nextY += boxH;
    best = &shelves.shelves.back();
  }
  // A 10 x 18 glyph takes a 12 x 20 box: on an empty page it lands at (1, 1), and the next one on
  // that shelf starts at x = 13.
  x = best->x + kPadding;
  y = best->y + kPadding;
  best->x += boxW;
  return true;
}

// Shelves need no update: Fit reads the page size each time, so existing shelves gain room on the
// right and new ones fit below. Rows are copied one by one because the row length changes.
void GlyphAtlas::Grow(int page) {
  Page& p = m_pages[page];
  const int size = std::min(p.size * 2, m_maxSize);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
  for (int row = 0; row < p.size; ++row)
    std::memcpy(&pixels[static_cast<std::size_t>(row) * size],
                &p.pixels[static_cast<std::size_t>(row) * p.size], p.size);
  p.pixels = std::move(pixels);
  p.size = size;
  p.resized = true;
}

void GlyphAtlas::OpenPage() {
  Page page;
  page.size = m_initialSize;
  page.pixels.assign(static_cast<std::size_t>(page.size) * page.size, 0);
  m_pages.push_back(std::move(page));
  m_shelves.emplace_back();
}

void GlyphAtlas::MarkUploaded(int page) {
  Page& p = m_pages[page];
  p.dirtyBegin = p.dirtyEnd = 0;
  p.resized = false;
}

}  // namespace rb
