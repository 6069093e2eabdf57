#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

/// A UTF-8 string as code points, each with the byte offset it started at (one more entry at
/// the end holds the string's length). Malformed bytes become U+FFFD, one per byte.
struct Utf8Text {
  std::u32string chars;
  std::vector<std::uint32_t> offsets;

  static Utf8Text Decode(std::string_view utf8);
};

}  // namespace rb
