// The ads switch page is a web server's answer: its body reaches the log through LogText, and
// whatever its bytes, that is one printable line of bounded length, and a short plain body
// comes back unchanged.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/log/LogText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body = rb::fuzz::Text(data, size);
  const std::string line = rb::LogText(body);
  for (unsigned char c : line)
    if (c < 0x20 || c == 0x7f) rb::fuzz::Broken("control byte in the logged body", line);
  // Each kept byte is written as at most 4 ("\xHH"), plus the note of the full length.
  if (line.size() > 4 * rb::kLogTextPrefix + 32) rb::fuzz::Broken("logged body too long", line);
  bool plain = body.size() <= rb::kLogTextPrefix;
  for (unsigned char c : body) plain = plain && c >= 0x20 && c < 0x7f && c != '\\';
  if (plain && line != body) rb::fuzz::Broken("plain body changed", line);
  return 0;
}
