/*
 * Lets the autoplay bot play real levels in the test engine and checks its printed lines, its exit
 * code and the saved progress. Play adds the bot as an engine system, loads the level and steps
 * frames until the game asks to quit. Two more tests set the player policy against the masher on
 * the last level, and the end of the file checks the command-line flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "bot/AutoplayBot.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/RoadKit.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

class AutoplayBotTest : public test::EngineTest {
 protected:
  AutoplayBotTest() {
    // Statics outlive a fixture, so they are reset both before a test and after it.
    test::ResetGameStatics();
    EngineOptions options;
    options.seed = 3;
    // Reset comes before the components are registered and the store is seeded, because both go
    // into the engine it sets up.
    Reset(options, true);
    RegisterGameComponents(engine().components());
    test::SeedFirstRun(engine().settings());
  }
  ~AutoplayBotTest() override {
    ShutDown();
    // Done after the shutdown, so whatever that still changes in the statics is cleared as well.
    test::ResetGameStatics();
  }

  bool HasScene(const std::string& name) {
    for (const std::string& each : engine().assets().SceneFileNames())
      if (each == name) return true;
    return false;
  }

  // Plays `level` once with `policy`; the bot's lines. Bounded by the bot's own give-up time.
  std::string Play(const std::string& level, BotPolicy policy) {
    AutoplayOptions options;
    options.seed = 11;
    options.policy = policy;
    auto made = std::make_unique<AutoplayBot>(engine(), options, m_lines);
    // The engine takes ownership of the bot below, so this plain pointer is taken before the move
    // in order to question the bot after the run.
    AutoplayBot* bot = made.get();
    engine().AddSystem(std::move(made));
    EXPECT_TRUE(engine().LoadSceneNow(level));
    // 43200 frames, which is twelve minutes at 60 frames a second.
    const int kFrameBound = 60 * 60 * 12;  // past the bot's ten-minute give-up, and its exit
    for (int i = 0; i < kFrameBound && !engine().QuitRequested(); ++i) {
      // Money from nowhere: something the bot did not do moves the saved balance.
      if (i == m_giftAtFrame) engine().settings().SetInt(keys::kAllMoney, m_gift);
      engine().Step();
    }
    // Fails when the loop ran into the frame bound before the bot had finished.
    EXPECT_TRUE(bot->done());
    m_exitCode = bot->ExitCode();
    return m_lines.str();
  }

  std::ostringstream m_lines;
  // The frame counter starts at 0, so -1 means that no gift is made.
  int m_giftAtFrame = -1;
  // Written as the new balance, not added to the old one.
  int m_gift = 0;
  int m_exitCode = -1;
};

const std::regex kLevelLine(
    R"(autoplay: level (\S+) (won|lost) in [0-9]+\.[0-9] s, money [+-][0-9]+, HP [0-9]+\n)");
// The first group is the number of levels won, the second the number of levels played.
const std::regex kSummaryLine(
    R"(autoplay: ([0-9]+) of ([0-9]+) levels won in [0-9]+\.[0-9] s, money [0-9]+\n)");

TEST_F(AutoplayBotTest, PlaysOneLevelStartedDirectlyAndReportsIt) {
  const std::string out = Play("1", BotPolicy::Player);
  std::smatch m;
  // The newline is kept because the pattern ends with one. Without any newline, npos + 1 wraps to
  // 0, first is empty and the match below fails.
  const std::string first = out.substr(0, out.find('\n') + 1);
  ASSERT_TRUE(std::regex_match(first, m, kLevelLine)) << out;
  EXPECT_EQ(m[1], "1");
  EXPECT_EQ(m[2], "won");
  const std::string rest = out.substr(first.size());
  const std::string summary = rest.substr(0, rest.find('\n') + 1);
  ASSERT_TRUE(std::regex_match(summary, m, kSummaryLine)) << out;
  EXPECT_EQ(m[1], "1");
  EXPECT_EQ(m[2], "1");
  // The victory credit (and the double reward) explain every change of the balance.
  EXPECT_EQ(rest.substr(summary.size()).rfind("autoplay: ledger balances: start 0, victories +", 0),
            0u)
      << out;
  // The win was saved by the game itself, through the victory window.
  EXPECT_GE(engine().settings().GetInt(keys::kCompletedLevels), 1);
}

TEST_F(AutoplayBotTest, AChangeOfTheBalanceNobodyExplainsFailsTheRun) {
  // Frame 120 is two seconds into the level. The balance is still 0 then, so setting it to 70 must
  // show up as +70 (0 to 70).
  m_giftAtFrame = 120;
  m_gift = 70;
  const std::string out = Play("1", BotPolicy::Player);
  EXPECT_NE(out.find("autoplay: level 1 won"), std::string::npos) << out;
  EXPECT_NE(out.find("autoplay: ledger does not balance: unexplained change +70 (0 to 70) in "
                     "scene 1; start 0, victories +"),
            std::string::npos)
      << out;
  // The level itself is won, so the code of 1 comes from the ledger alone.
  EXPECT_EQ(m_exitCode, 1);
}

TEST_F(AutoplayBotTest, WinsTheLastLevelWithTheRoadsKit) {
  if (!HasScene("5")) GTEST_SKIP() << "level 5 is not in the game yet";
  // The kit has to be in the store before Play loads the level.
  test::SeedHammerKit(engine().settings());
  const std::string out = Play("5", BotPolicy::Player);
  EXPECT_NE(out.find("autoplay: level 5 won"), std::string::npos) << out;
}

TEST_F(AutoplayBotTest, AMasherDoesNotWinTheLastLevel) {
  if (!HasScene("5")) GTEST_SKIP() << "level 5 is not in the game yet";
  test::SeedHammerKit(engine().settings());
  // Level, seed and kit are those of the test before, so the different result is down to the
  // policy.
  const std::string out = Play("5", BotPolicy::Masher);
  EXPECT_NE(out.find("autoplay: level 5 lost"), std::string::npos) << out;
  EXPECT_EQ(engine().settings().GetInt(keys::kCompletedLevels), 0);
}

// The command line: --autoplay is a flag of its own, and cannot drive the game with a script.
std::optional<AppOptions> Parse(std::vector<std::string> args, int& exitCode) {
  // Inserted before the pointers are collected, since the insertion moves the strings.
  args.insert(args.begin(), "rescue-brawl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

TEST(AutoplayCommandLineTest, AutoplayIsAFlagAndExcludesAScript) {
  int exitCode = -1;
  auto o = Parse({"--headless", "--autoplay", "--seed", "4"}, exitCode);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->seed, 4u);
  // An empty argument list is valid and gives options, so the result can be read directly.
  EXPECT_FALSE(Parse({}, exitCode)->autoplay);

  ::testing::internal::CaptureStderr();
  // Each flag is fine by itself. It is the pair that is refused, and the message must name both.
  EXPECT_FALSE(Parse({"--autoplay", "--script", "x.scn"}, exitCode));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 2);
  EXPECT_NE(err.find("--autoplay"), std::string::npos);
  EXPECT_NE(err.find("--script"), std::string::npos);
}

}  // namespace
}  // namespace rb
