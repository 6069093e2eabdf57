#include "desktop/window/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO  // written through our own stream, so errors name the path
// Internal to this file: the model loader may carry its own copy of the encoder.
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <fstream>

namespace rb {

namespace {

void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<char>*>(context);
  bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
              int height, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = path.string() + ": no picture to write (" + std::to_string(width) + "x" +
            std::to_string(height) + ", " + std::to_string(rgba.size()) + " bytes)";
    return false;
  }
  std::vector<char> png;
  if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
    error = path.string() + ": the PNG encoder failed";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace rb
