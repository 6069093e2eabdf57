#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// A decoded picture: RGBA8, rows top first.
struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Decodes a PNG (or any format stb_image reads) into RGBA8. False with `error` saying which
/// file and why ("assets/sprites/x.png: can't fopen").
bool DecodeSpriteImage(const std::filesystem::path& file, SpriteImage& image, std::string& error);

}  // namespace rb
