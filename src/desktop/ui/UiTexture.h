#pragma once

#include <cstdint>

namespace rb {

/// A picture for the interface: RGBA8 in display space (the interface blends in the colours
/// it is given, without the world's linear light), clamped at the edges, smoothly filtered,
/// no mipmaps (sprites are drawn near their own size). Move-only; GL context current for
/// every call, the destructor included.
class UiTexture {
 public:
  UiTexture() = default;
  ~UiTexture() { Release(); }
  UiTexture(UiTexture&& other) noexcept;
  UiTexture& operator=(UiTexture&& other) noexcept;
  UiTexture(const UiTexture&) = delete;
  UiTexture& operator=(const UiTexture&) = delete;

  /// Uploads `rgba` (rows top first, `width` * `height` * 4 bytes).
  void Create(int width, int height, const std::uint8_t* rgba);
  void Release();

  bool valid() const { return m_id != 0; }
  unsigned id() const { return m_id; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  unsigned m_id = 0;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace rb
