#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Writes RGBA8 pixels (top row first, `width * height * 4` bytes) as a PNG file. False with
/// `error` ("<path>: <why>") when the size does not match or the file cannot be written.
bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
              int height, std::string& error);

}  // namespace rb
