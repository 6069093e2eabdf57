/*
 * Decodes UTF-8 in one forward pass and records the starting byte of each code point, so that a
 * position in the decoded text can be traced back to the source string.
 */
#include "desktop/text/Utf8Text.h"

namespace rb {

Utf8Text Utf8Text::Decode(std::string_view s) {
  Utf8Text out;
  out.chars.reserve(s.size());
  out.offsets.reserve(s.size() + 1);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool valid = length > 0 && i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are as malformed as a broken byte.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The shortest-form check rejects C0 80: it decodes to 0, below the 0x80 that two bytes must
    // reach, and so gives two U+FFFD.
    if (valid && (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
      valid = false;
    out.offsets.push_back(static_cast<std::uint32_t>(i));
    if (valid) {
      out.chars.push_back(c);
      i += length;
    } else {
      out.chars.push_back(U'\uFFFD');
      // Stepping over one byte only keeps a good character after a broken sequence: E2 41 gives
      // U+FFFD and then 'A'.
      i += 1;
    }
  }
  out.offsets.push_back(static_cast<std::uint32_t>(s.size()));
  return out;
}

}  // namespace rb
