#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rb::test {

/// Code points as " U+0041 U+00E9", for failure messages about missing glyphs.
inline std::string HexCodePoints(const std::vector<char32_t>& codes) {
  std::string out;
  for (char32_t c : codes) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

}  // namespace rb::test
