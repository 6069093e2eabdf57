/*
 * Checks LogText, which turns any text into a single readable log line: control characters and
 * invalid UTF-8 come out as visible escapes, and long text is cut with a byte count added.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/LogText.h"

namespace rb {
namespace {

TEST(LogTextTest, ControlsAndBrokenBytesAreEscaped) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // The NUL case gives its length because a plain literal would end at the NUL. Two literals are
  // split after \x9b, since a hex escape also takes in hex digits that follow it, such as 31 or b.
  const Case cases[] = {
      {"plain text", "off", "off"},
      {"forged line", "on\ninfo: Banner loaded", "on\\ninfo: Banner loaded"},
      {"carriage return and tab", "a\r\tb", "a\\r\\tb"},
      {"terminal escape", "\x1b[2Jgone", "\\e[2Jgone"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"backslash stays readable", "C:\\n", "C:\\\\n"},
      {"UTF-8 kept", "Fran\u00e7ais \u4e2d", "Fran\u00e7ais \u4e2d"},
      {"C1 control (CSI)", std::string("\xc2\x9b") + "31m", "\\xc2\\x9b31m"},
      {"lone continuation byte", std::string("a\x9b") + "b", "a\\x9bb"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"truncated sequence", "x\xe4\xb8", "x\\xe4\\xb8"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogText(c.in), c.out) << c.what;
}

TEST(LogTextTest, LongTextIsCutToAPrefixWithItsLength) {
  const std::string page(100000, 'a');
  const std::string logged = LogText(page);
  // The count is the length of the whole input, not of the part kept.
  EXPECT_EQ(logged, std::string(kLogTextPrefix, 'a') + "... (100000 bytes)");
  EXPECT_EQ(LogText("abcdef", 3), "abc... (6 bytes)");
  EXPECT_EQ(LogText("abc", 3), "abc");  // exactly the prefix: nothing cut
  EXPECT_EQ(LogText(std::string(kLogTextPrefix, 'b')), std::string(kLogTextPrefix, 'b'));
}

}  // namespace
}  // namespace rb
