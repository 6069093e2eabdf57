#include "platform/log/LogText.h"

namespace rb {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

// The short escape of a control byte, or nullptr for one written as \xHH.
const char* ShortEscape(unsigned char byte) {
  switch (byte) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case 0x1b: return "\\e";
    default: return nullptr;
  }
}

// Length of the well-formed UTF-8 sequence starting at `i` (2 to 4 bytes, no overlong forms,
// no surrogates, nothing past U+10FFFF), or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, char32_t& codePoint) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = b(0);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, codePoint = lead & 0x1f, min = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, codePoint = lead & 0x0f, min = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, codePoint = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (b(k) & 0x3f);
  }
  if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
    return 0;
  return length;
}

}  // namespace

std::string LogText(std::string_view text, std::size_t keep) {
  const std::string_view kept = text.substr(0, keep);
  std::string out;
  out.reserve(kept.size() + 16);
  for (std::size_t i = 0; i < kept.size();) {
    const auto byte = static_cast<unsigned char>(kept[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      if (byte == '\\') out += '\\';
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (const char* escape = ShortEscape(byte)) {
      out += escape;
      ++i;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(kept, i, codePoint) : 0;
    // The C1 controls (U+0080 to U+009F) act on some terminals as escapes do.
    if (length == 0 || codePoint < 0xa0) {
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bytes; ++k)
        AppendHexByte(out, static_cast<unsigned char>(kept[i + k]));
      i += bytes;
      continue;
    }
    out.append(kept.substr(i, length));
    i += length;
  }
  if (kept.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace rb
