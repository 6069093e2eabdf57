/*
 * Mirrors the pages of a GlyphAtlas in GL textures, index for index. Sync walks the pages, sends
 * either a whole page or just its dirty rows, then calls MarkUploaded so the next Sync sends only
 * what changed after it. Textures replaced by larger ones wait in m_retired until the destructor
 * deletes them.
 */
#include "desktop/text/AtlasTextures.h"

#include <GLES3/gl3.h>

#include "desktop/text/GlyphAtlas.h"

namespace rb {

AtlasTextures::~AtlasTextures() {
  for (Texture& t : m_textures)
    if (t.id) glDeleteTextures(1, &t.id);
  for (unsigned id : m_retired) glDeleteTextures(1, &id);
}

void AtlasTextures::Sync(GlyphAtlas& atlas) {
  const auto& pages = atlas.pages();
  bool touched = false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const GlyphAtlas::Page& page = pages[i];
    if (i >= m_textures.size()) m_textures.push_back({});
    Texture& texture = m_textures[i];
    // New or grown pages need their storage specified by glTexImage2D; glTexSubImage2D can only
    // write inside storage that already exists.
    const bool whole = page.resized || texture.size != page.size || texture.id == 0;
    if (!whole && page.dirtyBegin == page.dirtyEnd) continue;
    // Rows are one byte per texel with no gaps, so GL's default 4-byte row alignment would misread
    // a page whose size is not a multiple of 4.
    if (!touched) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    touched = true;
    // A grown page gets a new texture: quads placed earlier in the frame still point at the
    // old one with coordinates of the old size. A page grows at most twice, so the old ones
    // are simply kept.
    if (texture.id != 0 && texture.size != page.size) {
      m_retired.push_back(texture.id);
      texture.id = 0;
    }
    if (texture.id == 0) {
      glGenTextures(1, &texture.id);
      glBindTexture(GL_TEXTURE_2D, texture.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glBindTexture(GL_TEXTURE_2D, texture.id);
    }
    if (whole) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.size, page.size, 0, GL_RED, GL_UNSIGNED_BYTE,
                   page.pixels.data());
      texture.size = page.size;
    } else {
      // Dirty rows go up at full width: for rows 10 to 30 of a 1024 page, 20 rows are read
      // starting at byte 10240.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyBegin, page.size,
                      page.dirtyEnd - page.dirtyBegin, GL_RED, GL_UNSIGNED_BYTE,
                      page.pixels.data() + static_cast<std::size_t>(page.dirtyBegin) * page.size);
    }
    atlas.MarkUploaded(static_cast<int>(i));
  }
  if (touched) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

AtlasTextures::Texture AtlasTextures::Page(int page) const {
  return page >= 0 && page < static_cast<int>(m_textures.size()) ? m_textures[page] : Texture{};
}

}  // namespace rb
