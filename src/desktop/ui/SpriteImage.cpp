#include "desktop/ui/SpriteImage.h"

// The decoder's functions stay private to this file, so another part of the program that
// builds stb_image for itself (the model loader) cannot clash with these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rb {

bool DecodeSpriteImage(const std::filesystem::path& file, SpriteImage& image, std::string& error) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = file.string() + ": " + stbi_failure_reason();
    return false;
  }
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace rb
