#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rb {

/// A decoded image, ready for the renderer to upload: RGBA8 rows top to bottom. Immutable;
/// owned by RenderAssets, shared by every material that names it.
class Texture {
 public:
  /// Largest side accepted, in pixels; more would only waste phone memory.
  static constexpr int kMaxSide = 4096;

  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  /// Decodes a PNG (any bit depth and channel count, converted to RGBA8). nullptr with
  /// `error` set to one line naming the file and what is wrong.
  static std::unique_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string name,
                                          std::string& error);

  /// Asset name: the path under assets/textures/ as a material wrote it ("bricks.png").
  const std::string& name() const { return m_name; }
  /// Pixels.
  int width() const { return m_width; }
  int height() const { return m_height; }
  /// width * height * 4 bytes, row 0 at the top.
  const std::vector<std::uint8_t>& rgba() const { return m_rgba; }

 private:
  std::string m_name;
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_rgba;
};

}  // namespace rb
