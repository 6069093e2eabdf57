#pragma once

#include <vector>

namespace rb {

class GlyphAtlas;

/// The glyph atlas's pages as GL textures: GL_R8, red = coverage, linear filtering, clamped.
/// Only rows rasterized since the last Sync are sent; a grown page goes whole into a new
/// texture (the old one stays valid for what was placed with it). GL context current.
class AtlasTextures {
 public:
  struct Texture {
    unsigned id = 0;
    int size = 0;
  };

  AtlasTextures() = default;
  ~AtlasTextures();
  AtlasTextures(const AtlasTextures&) = delete;
  AtlasTextures& operator=(const AtlasTextures&) = delete;

  /// Brings every texture up to date with `atlas` (and marks its pages uploaded).
  void Sync(GlyphAtlas& atlas);
  /// The texture of a page (id 0 before its first Sync).
  Texture Page(int page) const;

 private:
  std::vector<Texture> m_textures;
  std::vector<unsigned> m_retired;
};

}  // namespace rb
