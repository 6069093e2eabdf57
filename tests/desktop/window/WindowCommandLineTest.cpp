/*
 * Feeds argument lists to the command line parser and checks the window options it returns, their
 * defaults, and the exit code it sets. Accepted lists give options and code 0; rejected ones give
 * no options and code 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace rb {
namespace {

// The program name is inserted before any pointer is taken, since inserting moves the strings. The
// closing null is not counted: two arguments give a count of 3 and four pointers. Starting at -1
// shows up a parser that leaves the exit code unset.
std::optional<AppOptions> Parse(std::vector<std::string> args, int& exitCode) {
  args.insert(args.begin(), "rescue-brawl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  exitCode = -1;
  return ParseCommandLine(static_cast<int>(args.size()), argv.data(), exitCode);
}

TEST(WindowCommandLineTest, WindowOptionsAreParsed) {
  int exitCode;
  auto o = Parse({"--window", "640x360", "--fullscreen", "--screenshot", "s.png", "--record",
                  "r.scn", "--frames", "5"},
                 exitCode);
  ASSERT_TRUE(o);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(o->windowWidth, 640);
  EXPECT_EQ(o->windowHeight, 360);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_EQ(o->record, "r.scn");

  o = Parse({}, exitCode);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->windowWidth, 1280);
  EXPECT_EQ(o->windowHeight, 720);
  EXPECT_FALSE(o->fullscreen);
  EXPECT_TRUE(o->screenshot.empty());
  // A recording is input only: headless runs may record too.
  EXPECT_TRUE(Parse({"--headless", "--record", "r.scn"}, exitCode));
}

TEST(WindowCommandLineTest, BadSizesAndAHeadlessScreenshotAreCommandLineErrors) {
  // The sizes fail in different ways: a missing height, a zero, a negative, too large a width, no
  // numbers, and a third number.
  const std::vector<std::vector<std::string>> cases = {{"--window", "640"},
                                                       {"--window", "0x360"},
                                                       {"--window", "640x-1"},
                                                       {"--window", "20000x100"},
                                                       {"--window", "axb"},
                                                       {"--window", "640x360x2"},
                                                       {"--headless", "--screenshot", "s.png"}};
  for (const auto& args : cases) {
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    int exitCode;
    EXPECT_FALSE(Parse(args, exitCode)) << joined;
    EXPECT_EQ(exitCode, 2) << joined;
  }
}

}  // namespace
}  // namespace rb
