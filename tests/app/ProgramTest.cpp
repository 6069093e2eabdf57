/*
 * Calls RunApp on a temporary folder and judges each run by its exit code, its two output streams
 * and the log and settings files it leaves behind. The fixture writes a small good asset set
 * first, and a test then adds scenes or changes the options. Streams are emptied before each run,
 * while files in a data dir stay, so two runs in one test share saved keys exactly when they share
 * a data dir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "app/App.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kGoodAssets = {
    {"scenes/Start.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "components": [{"type": "Text", "text": "Hi"}]}]}]})"},
    {"prefabs/Marker.json", R"({"name": "Marker", "components": [{"type": "Image"}]})"},
};

// Runs the program in-process on an assets folder of its own, as the command line would.
class ProgramTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so scenes added by one test are not seen by the
  // next. The temp member already exists when this body runs.
  ProgramTest() { Write(kGoodAssets); }

  void Write(const std::map<std::string, std::string>& files) {
    test::WriteFiles(temp.path() / "assets", files);
  }

  // A different dataDir name gives a run its own store and log while the assets stay the same.
  AppOptions Options(const std::string& dataDir = "data") const {
    AppOptions o;
    o.headless = true;
    o.assetsDir = temp.path() / "assets";
    o.dataDir = temp.path() / dataDir;
    o.scene = "Start";
    return o;
  }

  // Runs `script` as a file; the exit code, with what was printed in out and err.
  int RunScript(AppOptions o, const std::string& script) {
    o.script = temp.path() / "run.scn";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. Opening it again for a second script replaces the old
    // text.
    std::ofstream(o.script) << script;
    return Run(o);
  }

  int Run(const AppOptions& o) {
    // Without clearing, the text of an earlier run in the same test would still be in front of the
    // new output and exact comparisons would fail.
    out.str("");
    err.str("");
    return RunApp(o, out, err);
  }

  // Lines of the run's log file that are errors.
  std::vector<std::string> LoggedErrors(const std::string& dataDir = "data") const {
    // If the file cannot be opened the loop reads nothing and the result is an empty list, the
    // same as for a log without errors.
    std::ifstream in(temp.path() / dataDir / "rescue-brawl.log");
    std::vector<std::string> errors;
    for (std::string line; std::getline(in, line);)
      if (line.find("[error]") != std::string::npos) errors.push_back(line);
    return errors;
  }

  test::TempDir temp;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ProgramTest, CheckAssetsPassesGoodAssetsAndStopsAtABrokenScene) {
  AppOptions o = Options();
  o.checkAssets = true;
  EXPECT_EQ(Run(o), 0);
  EXPECT_EQ(out.str(), "checked 1 scenes, 1 templates and 0 animator controllers\n");
  EXPECT_TRUE(LoggedErrors().empty());

  Write({{"scenes/Broken.json",
          R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})"}});
  // A second data dir keeps the first run's log out of the count below.
  o.dataDir = temp.path() / "data2";
  EXPECT_EQ(Run(o), 1);
  // A failed check prints no summary, so the counts on out stand for a completed check.
  EXPECT_EQ(out.str(), "");
  const auto errors = LoggedErrors("data2");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("NoSuchThing"), std::string::npos) << errors[0];
}

TEST_F(ProgramTest, DumpKeysPrintsTheKeysAScriptLeft) {
  AppOptions o = Options();
  o.dumpKeys = true;
  // The script sets Music before AllMoney and the dump lists AllMoney first: the order is that of
  // the names, not of the writes.
  EXPECT_EQ(RunScript(o, "set-key Music 0.5\nset-key AllMoney 5350\nframes 2\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "AllMoney=5350\nMusic=0.5\n");

  // A script that does not parse runs nothing: exit code 2, and the line named.
  EXPECT_EQ(RunScript(o, "set-key Music 1.0\njump\n"), 2);
  // The first line is a valid step, yet out stays empty too: a parse error also suppresses the
  // dump that dumpKeys asks for.
  EXPECT_EQ(err.str(), (temp.path() / "run.scn").string() + ":2: unknown step \"jump\"\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(ProgramTest, SavedKeysSurviveIntoTheNextRunOfTheSameDataDir) {
  // Nothing is carried over in the fixture between these runs, so the second one can find the
  // values only in the data dir.
  ASSERT_EQ(RunScript(Options(), "set-key AllMoney 5350\nset-key Music 0.25\n"), 0) << err.str();
  EXPECT_TRUE(fs::exists(temp.path() / "data" / "settings.db"));

  const std::string check = "expect-key AllMoney 5350\nexpect-key Music 0.25\n";
  EXPECT_EQ(RunScript(Options(), check), 0) << err.str();
  // A fresh data dir starts empty: the same check fails on its first line.
  EXPECT_EQ(RunScript(Options("other"), check), 1);
  EXPECT_NE(err.str().find("run.scn:1: expect-key AllMoney 5350: found nothing"), std::string::npos)
      << err.str();
}

TEST_F(ProgramTest, CheckAssetsRefusesALevelComponentWithoutItsHub) {
  // The stray scene is added beside the good ones, so exactly one error means that the good assets
  // raised none.
  Write({{"scenes/Stray.json",
          R"({"objects": [{"name": "Girl", "components": [{"type": "SantaGirlScript"}]}]})"}});
  AppOptions o = Options();
  o.checkAssets = true;
  EXPECT_EQ(Run(o), 1);
  const std::vector<std::string> errors = LoggedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Stray"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"Girl\" needs the level's hub"), std::string::npos) << errors[0];
}

TEST_F(ProgramTest, LevelStartedDirectlyOnAFreshStoreGetsTheFirstRunValues) {
  // The scene has no objects, so no component in it can have written the keys that the dump shows.
  Write({{"scenes/1.json", R"({"objects": []})"}});
  AppOptions o = Options();
  o.scene = "1";
  o.dumpKeys = true;
  o.frames = 1;
  ASSERT_EQ(Run(o), 0) << err.str();
  EXPECT_EQ(out.str(),
            "First=1\nLanguage=0\nMaxPlayerHP=150.0\nMaxPlayerStamina=150.0\nMusic=0.5\nMute=0\n"
            "Sensitivity=1.0\n");
  std::ifstream log(temp.path() / "data" / "rescue-brawl.log");
  const std::string logged{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(logged.find("fresh store: first-run settings written"), std::string::npos) << logged;

  // An initialised store keeps its own values, and the game's own first scene writes nothing.
  ASSERT_EQ(RunScript(o, "set-key MaxPlayerHP 300.0\n"), 0) << err.str();
  // RunScript takes its options by value, so o still has no script here and this is a plain
  // one-frame run on the changed store.
  ASSERT_EQ(Run(o), 0) << err.str();
  EXPECT_NE(out.str().find("MaxPlayerHP=300.0\n"), std::string::npos) << out.str();
  o.scene = "Start";
  // Another fresh data dir, this time started at the Start scene: the dump must be empty, which
  // shows that the first-run values depend on the scene the run starts with.
  o.dataDir = temp.path() / "menuless";
  ASSERT_EQ(Run(o), 0) << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace rb
