/*
 * Turns a PNG file into RGBA8 pixels held in memory. LoadPng goes from cheap checks to costly
 * ones: file size, then image header, then full decoding, and each failure returns null with one
 * line of error text.
 */
#include "platform/render/Texture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

// stb_image's implementation, private to this file (static functions), so another module
// compiling its own copy cannot collide with it at link time.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace rb {

namespace {

// Textures are small tiling images; anything this large is a wrong file.
constexpr std::uintmax_t kMaxFileBytes = 32u * 1024u * 1024u;

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : m_name(std::move(name)), m_width(width), m_height(height), m_rgba(std::move(rgba)) {}

std::unique_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string name,
                                          std::string& error) {
  const std::string source = file.string();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = source + ": cannot read: " + ec.message();
    return nullptr;
  }
  // The upper limit, 33,554,432 bytes, also keeps the casts of the byte count to int below in
  // range.
  if (size > kMaxFileBytes || size == 0) {
    error = source + ": " + (size == 0 ? "empty file" : "file too large");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  int width = 0, height = 0, channels = 0;
  // Reads only the header, so the side limits are applied before pixel memory is allocated. At the
  // limit, 4096 x 4096 x 4 is 67,108,864 bytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    error = source + ": not a PNG image (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = source + ": " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels; each side must be 1.." + std::to_string(kMaxSide);
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
  // count, so it must not be used to size the buffer.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
  if (!pixels) {
    error = source + ": cannot decode (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  // The cast makes the whole product std::size_t. The pixels are copied because stb's buffer has
  // to be released with stbi_image_free.
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return std::make_unique<Texture>(std::move(name), width, height, std::move(rgba));
}

}  // namespace rb
