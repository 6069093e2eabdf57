/*
 * Builds a Sprite from a PNG's header and an optional JSON sidecar. Load reads the image size
 * first because the sidecar's borders are checked against it, and it constructs the object only
 * when both steps have passed. The reading helpers return false after a problem, and Load turns
 * that into a null pointer with the text left in error.
 */
#include "platform/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/json/JsonFile.h"

namespace rb {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};
// Larger than any texture a phone's GL takes; a bigger header is a broken file.
constexpr std::uint32_t kMaxSide = 16384;

// PNG stores integers with the most significant byte first. Each byte is widened to 32 unsigned
// bits before shifting, so a leading byte of 0x80 or more does not shift into a sign bit. The
// bytes 00 00 02 80 give 2 * 256 + 128 = 640.
std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// The size from the PNG's IHDR chunk, which the format puts first; false when it is no PNG.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read (no such sprite)";
    return false;
  }
  // Just enough for the fields used: signature in bytes 0-7, chunk length in 8-11, chunk type in
  // 12-15, width in 16-19 and height in 20-23.
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // The byte count is tested first: a file shorter than 24 bytes is refused before its contents
  // are compared.
  const bool isPng = in.gcount() == static_cast<std::streamsize>(head.size()) &&
                     std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()) &&
                     std::string_view(reinterpret_cast<const char*>(&head[12]), 4) == "IHDR";
  const std::uint32_t w = isPng ? BigEndian(&head[16]) : 0;
  const std::uint32_t h = isPng ? BigEndian(&head[20]) : 0;
  // The upper limit also guarantees that the casts to int below cannot overflow.
  if (!isPng || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    error = file.string() + ": not a PNG image";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Reads the sidecar's borders; false with `error` ("<file>: at <pointer>: <problem>").
bool ReadBorder(const std::filesystem::path& file, int width, int height, SpriteBorder& border,
                std::string& error) {
  // Sides are written into border as they are read, so after a failure it may be partly filled;
  // Load then discards it.
  std::optional<nlohmann::json> doc = ReadJsonFile(file, error);
  if (!doc) return false;
  const auto fail = [&](const std::string& at, const std::string& problem) {
    error = file.string() + ": at " + at + ": " + problem;
    return false;
  };
  if (!doc->is_object()) return fail("/", "expected an object");
  for (const auto& [key, value] : doc->items()) {
    if (key != "border") return fail("/" + key, "unknown key (known: border)");
    if (!value.is_object())
      return fail("/border", "expected an object of left, right, top, bottom");
    for (const auto& [side, pixels] : value.items()) {
      int* slot = side == "left"     ? &border.left
                  : side == "right"  ? &border.right
                  : side == "top"    ? &border.top
                  : side == "bottom" ? &border.bottom
                                     : nullptr;
      const std::string at = "/border/" + side;
      if (!slot) return fail(at, "unknown side (known: left, right, top, bottom)");
      // The type test must come before get, which throws on a value such as a string. The upper
      // limit keeps the sum of two sides at 32768 or less, well inside int.
      if (!pixels.is_number_integer() || pixels.get<long long>() < 0 ||
          pixels.get<long long>() > kMaxSide)
        return fail(at, "expected a whole number of pixels, 0 or more");
      *slot = pixels.get<int>();
    }
  }
  // Checked after the loop because the sides may come in any order. Borders may meet exactly: 12 +
  // 12 passes for a width of 24 and fails for 23.
  if (border.left + border.right > width)
    return fail("/border", "left + right (" + std::to_string(border.left + border.right) +
                               ") exceed the image's width " + std::to_string(width));
  if (border.top + border.bottom > height)
    return fail("/border", "top + bottom (" + std::to_string(border.top + border.bottom) +
                               ") exceed the image's height " + std::to_string(height));
  return true;
}

}  // namespace

// Stores its arguments unchecked; the size and border rules are applied in Load.
Sprite::Sprite(std::string name, std::filesystem::path file, int width, int height,
               SpriteBorder border)
    : m_name(std::move(name)),
      m_file(std::move(file)),
      m_width(width),
      m_height(height),
      m_border(border) {}

std::unique_ptr<Sprite> Sprite::Load(const std::filesystem::path& png, std::string name,
                                     std::string& error) {
  int width = 0, height = 0;
  if (!ReadPngSize(png, width, height, error)) return nullptr;
  SpriteBorder border;
  std::filesystem::path sidecar = png;
  sidecar.replace_extension(".json");
  std::error_code ec;
  // With the error code overload, a lookup that fails counts as no sidecar instead of throwing,
  // and the borders stay 0.
  if (std::filesystem::exists(sidecar, ec) && !ReadBorder(sidecar, width, height, border, error))
    return nullptr;
  return std::make_unique<Sprite>(std::move(name), png, width, height, border);
}

}  // namespace rb
