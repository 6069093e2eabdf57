#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rb {

/// How many bytes of an outside text LogText keeps before cutting it.
inline constexpr std::size_t kLogTextPrefix = 160;

/// Text from outside the program (a web page body, an ad network's message, a saved or loaded
/// data string) made fit for one log line: control characters, DEL and the C1 controls are
/// written as escapes (`\n`, `\r`, `\t`, `\e`, `\xHH`; a backslash as `\\`), bytes that are not
/// valid UTF-8 as `\xHH`, and anything past the first `keep` bytes is cut, with the full length
/// noted ("... (N bytes)"). So a hostile text can neither forge further lines, drive the
/// terminal, nor fill the rotating log by itself. Plain short text comes back unchanged.
std::string LogText(std::string_view text, std::size_t keep = kLogTextPrefix);

}  // namespace rb
