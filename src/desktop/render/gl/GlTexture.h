#pragma once

#include <cstdint>

namespace rb::gl {

/// A 2D texture of one of the four kinds the renderers use. Move-only; the destructor
/// deletes it.
class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture() { Release(); }
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  /// A picture: RGBA8 rows top first, stored as sRGB (sampling returns linear colour) with
  /// mipmaps, repeating, smoothly filtered.
  void CreateImage(int width, int height, const std::uint8_t* rgba);
  /// A picture for the interface: RGBA8 rows top first, kept in display space (the interface
  /// blends the colours it is given, without the world's linear light), no mipmaps (sprites
  /// are drawn near their own size), clamped at the edges, smoothly filtered.
  void CreateDisplayImage(int width, int height, const std::uint8_t* rgba);
  /// A table of floats read with texelFetch (part matrices): RGBA32F, unfiltered, contents
  /// undefined until Update.
  void CreateFloatTable(int width, int height);
  /// Rows 0..`rows`-1 of a float table from `rgba` (width * rows * 4 floats).
  void UpdateFloatRows(int rows, const float* rgba);
  /// A shadow map: 24-bit depth, compared against the reference in the shader's lookup
  /// (sampler2DShadow) with linear filtering, so each lookup is already a 2x2 soft test;
  /// outside the map it clamps to the edge.
  void CreateShadowDepth(int size);
  void Release();

  bool valid() const { return m_id != 0; }
  unsigned id() const { return m_id; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  /// Binds it on texture unit `unit`.
  void Bind(int unit) const;

 private:
  // A fresh texture name of this size, bound; the old one is deleted.
  void Recreate(int width, int height);

  unsigned m_id = 0;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace rb::gl
