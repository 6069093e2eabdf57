// The ads switch page is a web server's answer: whatever its bytes, what the game logs of it is
// printable lines of bounded length (a short plain body comes back unchanged), and only a real
// answer moves the switch, off for exactly "off".
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/ADSControl.h"
#include "platform/log/LogText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body = rb::fuzz::Text(data, size);
  const rb::AdsSwitchVerdict verdict = rb::ReadAdsSwitchBody(body);
  if (verdict.logLines.empty()) rb::fuzz::Broken("body not logged", body);
  for (const std::string& line : verdict.logLines) {
    for (unsigned char c : line)
      if (c < 0x20 || c == 0x7f) rb::fuzz::Broken("control byte in a logged line", line);
    // Each kept byte is written as at most 4 ("\xHH"), plus the note of the full length.
    if (line.size() > 4 * rb::kLogTextPrefix + 32) rb::fuzz::Broken("logged line too long", line);
  }
  bool plain = body.size() <= rb::kLogTextPrefix;
  for (unsigned char c : body) plain = plain && c >= 0x20 && c < 0x7f && c != '\\';
  if (plain && verdict.logLines.front() != body)
    rb::fuzz::Broken("plain body changed", verdict.logLines.front());
  const bool errorPage = body.empty() || body.find("!DOCTYPE") != std::string::npos ||
                         body.find("!doctype") != std::string::npos;
  if (errorPage == verdict.switchedOff.has_value())
    rb::fuzz::Broken(errorPage ? "an error page moved the switch" : "an answer was ignored", body);
  if (verdict.switchedOff && *verdict.switchedOff != (body == "off"))
    rb::fuzz::Broken("switched off by anything but \"off\"", body);
  return 0;
}
