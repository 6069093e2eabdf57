#pragma once

#include <cstdint>
#include <vector>

namespace rb::gl {

class GlTexture;

/// A framebuffer object: the shadow map's depth-only target, or an offscreen colour + depth
/// target (tests, screenshots of a given size). Owns the renderbuffers it makes, not an
/// attached texture. Move-only; the destructor deletes the framebuffer, then its
/// renderbuffers.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer() { Release(); }
  GlFramebuffer(GlFramebuffer&& other) noexcept;
  GlFramebuffer& operator=(GlFramebuffer&& other) noexcept;
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  /// Draws go to `depth` only (no colour). False when the driver refuses the combination.
  bool CreateDepthOnly(const GlTexture& depth);
  /// An RGBA8 colour and 24-bit depth target of the given size. False when incomplete.
  bool CreateColorDepth(int width, int height);
  void Release();

  bool valid() const { return m_id != 0; }
  unsigned id() const { return m_id; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  /// Binds it for drawing and reading; the previous binding is the caller's to restore.
  void Bind() const;
  /// The colour as RGBA8, bottom row first (GL's order). Binds it.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  unsigned m_id = 0;
  unsigned m_colour = 0;
  unsigned m_depth = 0;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace rb::gl
