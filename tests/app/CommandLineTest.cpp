/*
 * Builds argument lists in memory, hands them to ParseCommandLine and checks both the options that
 * come back and the exit code. Parse does the conversion for each test here. A good line must give
 * options and code 0, a bad one no options and a code other than 0, with the message read from
 * captured stderr where its wording matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "state/GameNames.h"

namespace rb {
namespace {

// Parses the arguments as they would come after the program name.
std::optional<AppOptions> Parse(std::vector<std::string> args, int& exitCode) {
  // The name goes in before any pointer is taken, because inserting at the front moves the strings
  // and would leave earlier pointers stale.
  args.insert(args.begin(), "rescue-brawl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // An argv array ends in a null pointer by convention. The count passed below comes from args, so
  // it leaves this entry out.
  argv.push_back(nullptr);
  // Neither 0 nor 2, so a test that expects one of those fails if the parser leaves the code
  // untouched.
  exitCode = -1;
  return ParseCommandLine(static_cast<int>(args.size()), argv.data(), exitCode);
}

TEST(CommandLineTest, SettingsAndTheOtherOptionsAreParsed) {
  int exitCode;
  auto o = Parse(
      {"--headless", "--setting", "gameId=42", "--setting", "adsSwitchUrl=http://x/?a=b",
       "--setting", "adRequestKeyword=", "--frames", "0", "--seed", "9", "--data-dir", "/tmp/d",
       "--dump-keys"},
      exitCode);
  ASSERT_TRUE(o);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(o->headless);
  // Only the first '=' splits: values may hold more.
  EXPECT_EQ(o->settings, (std::map<std::string, std::string>{{"gameId", "42"},
                                                              {"adsSwitchUrl", "http://x/?a=b"},
                                                              {"adRequestKeyword", ""}}));
  ASSERT_TRUE(o->frames);
  // Zero frames must stay distinct from no frame limit, which is why frames is an optional and is
  // tested for presence first.
  EXPECT_EQ(*o->frames, 0);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_TRUE(o->dumpKeys);
  EXPECT_FALSE(o->checkAssets);
}

TEST(CommandLineTest, LeftOutOptionsKeepTheirDefaults) {
  int exitCode;
  auto o = Parse({}, exitCode);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->frames);  // run until the game ends
  EXPECT_TRUE(o->settings.empty());
  EXPECT_EQ(o->dataDir, DefaultDataDir());
  EXPECT_TRUE(o->assetsDir.empty());
}

TEST(CommandLineTest, UnknownSettingIsAnErrorNamingItAndTheKnownOnes) {
  ::testing::internal::CaptureStderr();
  int exitCode;
  auto o = Parse({"--setting", "adsSwitchURL=http://127.0.0.1:1/"}, exitCode);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(o);
  EXPECT_EQ(exitCode, 2);
  // One newline in the captured text means the whole complaint, list of known settings included,
  // fits on a single line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("\"adsSwitchURL\""), std::string::npos) << err;
  for (std::string_view known : settings::kAll)
    EXPECT_NE(err.find(known), std::string::npos) << known;
}

TEST(CommandLineTest, BadValuesAreRejected) {
  const std::vector<std::vector<std::string>> cases = {{"--setting", "NoEquals"},
                                                       {"--setting", "=value"},
                                                       {"--frames", "-1"},
                                                       {"--frames", "ten"},
                                                       {"--no-such-option"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    int exitCode;
    EXPECT_FALSE(Parse(args, exitCode));
    EXPECT_NE(exitCode, 0);
  }
}

}  // namespace
}  // namespace rb
