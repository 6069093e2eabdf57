/*
 * Covers scenario scripts in two stages: Parse or Load turns text into steps or one error with
 * name and line, and Run carries the steps out against a live engine. BuildMenu supplies a scene
 * whose widgets write saved keys, so a click or a slider move can be checked through the store.
 * Notes and key listings go to out, the reason for a failed step goes to err. The table of steps
 * can be extended, and the last part checks that added rows go through the same parsing and
 * running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/ScenarioScript.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Assets.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "support/ScriptFixture.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

// Stands in for the script's file name and so is the prefix expected in the messages below.
constexpr const char* kName = "menu.scn";

// Says it is there once the scene has started, as a game's banner would.
class Banner : public Component {
 public:
  // Start runs once frames advance, so a script needs a frames step before it can expect this log
  // line.
  void Start() override { engine().log().Info("Banner loaded"); }
};

// A handler call on `receiver`, as a scene file would bind one.
Binding Bind(Component& receiver, std::function<void(Component&)> fn) {
  Binding b;
  // The receiver is held as a handle, and the test handlers below get the component as their
  // argument instead of capturing it.
  b.receiver = Handle<Component>(&receiver);
  b.invoke = std::move(fn);
  return b;
}

// A menu built in code: widgets whose handlers write saved keys, a greyed-out button, a
// quit button and a hidden window.
void BuildMenu(Scene& s) {
  s.CreateObject("Director").AddComponent<Banner>();
  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Transform* root = &canvas.transform();

  auto& play = s.CreateObject("PlayButton", root).AddComponent<Button>();
  play.onClick.push_back(Bind(play, [](Component& c) {
    SettingsStore& store = c.engine().settings();
    // Counting instead of setting a flag lets the script tell two clicks from one.
    store.SetInt("Plays", store.GetInt("Plays") + 1);
  }));
  auto& locked = s.CreateObject("LockedButton", root).AddComponent<Button>();
  // The handler bound next would save the key Locked. A test looks for that key to prove that a
  // click on a greyed-out button runs no handler.
  locked.interactable = false;
  locked.onClick.push_back(
      Bind(locked, [](Component& c) { c.engine().settings().SetInt("Locked", 1); }));
  auto& quit = s.CreateObject("QuitButton", root).AddComponent<Button>();
  quit.onClick.push_back(Bind(quit, [](Component& c) { c.engine().Quit(); }));

  auto& music = s.CreateObject("MusicSlider", root).AddComponent<Slider>();
  music.onValueChanged.push_back(Bind(music, [](Component& c) {
    // The cast holds because this handler is bound to the slider itself, so c is that same object.
    c.engine().settings().SetFloat("Music", static_cast<Slider&>(c).value());
  }));
  auto& mute = s.CreateObject("MuteToggle", root).AddComponent<Toggle>();
  mute.onValueChanged.push_back(Bind(mute, [](Component& c) {
    c.engine().settings().SetInt("Mute", static_cast<Toggle&>(c).isOn() ? 1 : 0);
  }));

  GameObject& window = s.CreateObject("VictoryWindow", root);
  // The window is inactive but its text is still reachable by path: expect-text finds 350$ under
  // it while expect-active reports the window as false.
  window.SetActive(false);
  s.CreateObject("Money", &window.transform()).AddComponent<Text>().SetText("350$");
}

class ScenarioScriptTest : public ScriptFixture {
 protected:
  ScenarioScriptTest() { OpenMenu(); }
  // Called in the derived destructor, so the engine is shut down before the members of the base
  // fixture are destroyed.
  ~ScenarioScriptTest() override { ShutDown(); }

  // ASSERT_TRUE returns from the function around it and so needs a void one. It could not stand in
  // the constructor, which calls this method instead. It must also be called again after each
  // Reset, because the new engine knows no Menu scene.
  void OpenMenu() {
    engine().assets().RegisterScene("Menu", BuildMenu);
    ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  }

  int Run(const std::string& text) { return RunScript(text, kName); }
};

TEST_F(ScenarioScriptTest, BadLinesAreReportedWithNameAndLine) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The cases fall into three groups: an unknown verb, a wrong number of arguments, and a value of
  // the wrong form. Numbers must be used up to the last character, so 12abc and 1.5.2 are refused.
  // 3000000000 is refused because it is above 2147483647, the largest 32-bit int.
  const Case cases[] = {
      {"jump 3", "unknown step \"jump\""},
      {"set-key AllMoney", "set-key takes 2 arguments"},
      {"frames", "frames takes 1 argument"},
      {"keys now", "keys takes 0 arguments"},
      {"expect-log", "expect-log needs a text"},
      {"expect-text", "expect-text needs a path"},
      {"wait soon", "bad value in \"wait soon\""},
      {"wait -1", "bad value in \"wait -1\""},
      {"frames 1.5", "bad value in \"frames 1.5\""},
      {"set-key AllMoney 12abc", "bad value in \"set-key AllMoney 12abc\""},
      {"set-key AllMoney 1.5.2", "bad value in \"set-key AllMoney 1.5.2\""},
      {"set-key AllMoney 3000000000", "bad value in \"set-key AllMoney 3000000000\""},
      {"slider Canvas/MusicSlider loud", "bad value in \"slider Canvas/MusicSlider loud\""},
      {"toggle Canvas/MuteToggle yes", "bad value in \"toggle Canvas/MuteToggle yes\""},
      {"expect-active Canvas 1", "bad value in \"expect-active Canvas 1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Comments and blank lines count as lines; the good line after the bad one never matters.
    const std::string text = "# opening\n\nframes 1\n" + std::string(c.line) + "  # why\nkeys\n";
    std::string error;
    EXPECT_FALSE(ScenarioScript::Parse(text, kName, error));
    EXPECT_EQ(error, std::string(kName) + ":4: " + c.error);
  }
}

// Counts that would overflow the engine's frame count or seem to hang the run are typos.
TEST_F(ScenarioScriptTest, RunawayCountsAreRefusedNamingTheLimit) {
  struct Case {
    const char* line;
    const char* error;  // "" when the line parses
  };
  const char* kTooManyFrames = "frames takes at most 10000000 frames";
  const char* kTooLong = "wait takes at most 100000 seconds";
  // Both limits are inclusive: 10000000 frames parse and 10000001 do not. 2147483648 is one past
  // the 32-bit range and the twenty-digit count is past 64 bits, and both must still get the limit
  // message instead of wrapping round to a small number. With a minus sign the same digits are a
  // bad value. For wait, infinities of either sign and nan get the limit message.
  const Case cases[] = {
      {"frames 10000000", ""},
      {"frames 10000001", kTooManyFrames},
      {"frames 2147483648", kTooManyFrames},
      {"frames 99999999999999999999", kTooManyFrames},
      {"frames -99999999999999999999", "bad value in \"frames -99999999999999999999\""},
      {"wait 100000", ""},
      {"wait 100000.5", kTooLong},
      {"wait 1e9", kTooLong},
      {"wait 1e400", kTooLong},
      {"wait inf", kTooLong},
      {"wait nan", kTooLong},
      {"wait -inf", kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const bool parsed =
        ScenarioScript::Parse(std::string("frames 1\n") + c.line + "\n", kName, error).has_value();
    // An empty expected error means the line must parse, so one table holds both the accepted and
    // the refused counts.
    EXPECT_EQ(parsed, *c.error == '\0');
    EXPECT_EQ(error, *c.error ? std::string(kName) + ":2: " + c.error : "");
  }
}

TEST_F(ScenarioScriptTest, ALeadingByteOrderMarkIsSkipped) {
  std::string error;
  // These three bytes are the UTF-8 form of the mark that some editors put at the start of a file.
  // Left in place they would become part of the first word, and frames would not be recognised.
  const std::string byteOrderMark = "\xEF\xBB\xBF";
  auto script = ScenarioScript::Parse(byteOrderMark + "frames 1\nkeys\n", kName, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps().size(), 2u);
  EXPECT_EQ(script->steps()[0].verb, "frames");
  // The mark does not shift the line numbers.
  EXPECT_EQ(script->steps()[0].line, 1);
}

TEST_F(ScenarioScriptTest, ADirectoryOrAMissingFileIsAnError) {
  TempDir dir;
  const std::string folder = dir.path().string();
  std::string error;
  // A directory gets a message of its own, apart from the one for a file that cannot be read.
  EXPECT_FALSE(ScenarioScript::Load(folder, error));
  EXPECT_EQ(error, folder + ": is a directory");
  EXPECT_FALSE(ScenarioScript::Load(folder + "/none.scn", error));
  EXPECT_EQ(error, folder + "/none.scn: cannot be read");
  WriteFile(dir.path() / "one.scn", "keys\n");
  auto script = ScenarioScript::Load(folder + "/one.scn", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->steps().size(), 1u);
}

TEST_F(ScenarioScriptTest, CommentsNeedASpaceBeforeTheHash) {
  std::string error;
  auto script = ScenarioScript::Parse(
      "# title\n  set-key A 1   # note\nexpect-log Round#2 # note\nexpect-text X/Y   \n", kName,
      error);
  ASSERT_TRUE(script) << error;
  const auto& steps = script->steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[0].args, (std::vector<std::string>{"A", "1"}));
  EXPECT_EQ(steps[1].args, (std::vector<std::string>{"Round#2"}));
  EXPECT_EQ(steps[2].args, (std::vector<std::string>{"X/Y", ""}));  // an empty text is a text
}

TEST_F(ScenarioScriptTest, StepsDriveTheWidgetsAndKeysPrintSorted) {
  const int code =
      Run("set-key Money 150.0\n"
          "set-key Coins 7\n"
          "set-key Big 292.96875\n"
          "frames 1\n"
          "expect-log Banner loaded\n"
          "expect-scene Menu\n"
          "click Canvas/PlayButton\n"
          "click Canvas/PlayButton\n"
          "expect-key Plays 2\n"
          "click Canvas/LockedButton\n"
          "slider Canvas/MusicSlider 0.5\n"
          "expect-key Music 0.5\n"
          "toggle Canvas/MuteToggle off\n"
          "expect-key Mute 0\n"
          "expect-key Coins 7\n"
          "expect-key Money 150.0\n"
          "expect-active Canvas/PlayButton true\n"
          "expect-active Canvas/VictoryWindow false\n"
          "expect-active Canvas/Nowhere false\n"
          "expect-text Canvas/VictoryWindow/Money 350$\n"
          "keys\n");
  EXPECT_EQ(code, 0) << err.str();
  // The ignored click on the locked button is a note on out. It is not a failure, so the code
  // stays 0 and err stays empty.
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(engine().settings().Has("Locked"));
  // The click on LockedButton is the tenth line of the script. The keys follow in name order, so
  // Money comes before Music and Music before Mute. Floats keep a decimal point, as in 150.0,
  // while ints print bare, so the listing shows which kind was stored.
  EXPECT_EQ(out.str(),
            "menu.scn:10: button not pressable, click ignored\n"
            "Big=292.96875\n"
            "Coins=7\n"
            "Money=150.0\n"
            "Music=0.5\n"
            "Mute=0\n"
            "Plays=2\n");
}

TEST_F(ScenarioScriptTest, WaitAndFramesAdvanceTheFrameClock) {
  ASSERT_EQ(Run("wait 0.5\n"), 0) << err.str();
  // Half a second at 60 frames a second is 0.5 * 60 = 30 frames.
  EXPECT_EQ(engine().time().FrameCount(), 30);  // 1/60 s frames
  ASSERT_EQ(Run("frames 10\nwait 0\n"), 0) << err.str();
  // The second script runs on the same engine, so its 10 frames add to the 30 before them, and
  // wait 0 adds none.
  EXPECT_EQ(engine().time().FrameCount(), 40);
  EXPECT_NEAR(engine().time().GameTime(), 40.0 / 60, 1e-9);
}

TEST_F(ScenarioScriptTest, FailedStepStopsTheRunAndNamesItsLine) {
  struct Case {
    std::string first;  // line 1, to set the stage
    std::string failing;
    std::string why;
  };
  // Each row pairs a step that succeeds with one that fails for a single reason. A missing key
  // reads as 0, and the message says so to tell it from a stored 0. An object that is missing and
  // one that lacks the wanted widget get different reasons. In the last row the click itself
  // succeeds, and it is the next step that fails because the game has quit.
  const Case cases[] = {
      {"set-key Coins 7", "expect-key Coins 8", "found 7"},
      {"set-key Ratio 0.5", "expect-key Ratio 0.25", "found 0.5"},
      {"frames 1", "expect-key Nothing 3", "found nothing (reads 0)"},
      {"frames 1", "expect-scene Splash", "the scene is \"Menu\""},
      {"frames 1", "expect-log Never said", "no log line contains it"},
      {"frames 1", "expect-active Canvas/VictoryWindow true", "it is not active"},
      {"frames 1", "expect-active Canvas/PlayButton false", "it is active"},
      {"frames 1", "expect-active Canvas/Nowhere true", "there is no such object"},
      {"frames 1", "expect-text Canvas/VictoryWindow/Money 0$", "the text is \"350$\""},
      {"frames 1", "click Canvas/Nowhere", "no object there"},
      {"frames 1", "click Canvas/MusicSlider", "no button there"},
      {"frames 1", "slider Canvas/PlayButton 0.5", "no slider there"},
      {"frames 1", "toggle Canvas/MusicSlider on", "no toggle there"},
      {"click Canvas/QuitButton", "frames 1", "the game has quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // A fresh engine for each row, since saved keys or the quit of an earlier row would change the
    // outcome of the next. Reset comes before OpenMenu because the scene has to be registered with
    // the new engine.
    Reset();
    OpenMenu();
    EXPECT_EQ(Run(c.first + "\n" + c.failing + "\nset-key After 1\n"), 1);
    EXPECT_EQ(err.str(), std::string(kName) + ":2: " + c.failing + ": " + c.why + "\n");
    EXPECT_FALSE(engine().settings().Has("After")) << "steps after a failure must not run";
  }
}

// A front end brings its own steps as rows: their arguments are cut and checked when parsed, and
// a row of a built-in name carries that step out instead.
TEST_F(ScenarioScriptTest, AddedRowsAreParsedCheckedAndRun) {
  using Step = ScenarioScript::Step;
  using StepContext = ScenarioScript::StepContext;
  std::vector<std::string> said;
  // A copy of the built-in table, so the rows pushed below exist just for the parses that are
  // given this table.
  ScenarioScript::StepTable steps = ScenarioScript::BuiltInSteps();
  // Three arguments here are two words and then the rest of the line as text. The text may be
  // empty, but both words must be there. An empty string from check or run means success, and any
  // other string is the reason for the failure. The check runs while parsing, the run when the
  // step's turn comes.
  steps.push_back(
      {.name = "say",
       .takes = {ScenarioScript::ArgShape::WordsThenText, 3, "a speaker and a tone"},
       .check =
           [](const Step& s) {
             return s.args[1] == "loud" || s.args[1] == "soft" ? "" : "say: no tone " + s.args[1];
           },
       .run =
           [&](const StepContext& c) {
             said.push_back(c.step.args[0] + "|" + c.step.args[1] + "|" + c.step.args[2]);
             return c.step.args[2] == "goodbye" ? std::string("said goodbye") : "";
           }});
  // The new row stands behind the built-in one of the same name and still has to be the one that
  // is used.
  steps.push_back({.name = "keys", .run = [&](const StepContext& c) {
                     c.Note("keys kept to myself");
                     return std::string();
                   }});

  std::string error;
  EXPECT_FALSE(ScenarioScript::Parse("keys\nsay Anna\n", kName, error, steps));
  EXPECT_EQ(error, std::string(kName) + ":2: say needs a speaker and a tone");
  EXPECT_FALSE(ScenarioScript::Parse("say Anna shout hi\n", kName, error, steps));
  EXPECT_EQ(error, std::string(kName) + ":1: say: no tone shout");
  // Without the table argument the parser falls back to the built-in steps, which have no say.
  EXPECT_FALSE(ScenarioScript::Parse("say Anna loud hi\n", kName, error)) << "only where added";

  auto script = ScenarioScript::Parse(
      "set-key Coins 7\n"
      "say Anna soft\n"
      "say Bo loud  hello  there \n"
      "keys\n"
      "say Bo soft goodbye\n"
      "keys\n",
      kName, error, steps);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Run(engine(), logLines(), out, err), 1);
  // The spaces around the text are cut, but the two between hello and there are kept. A step that
  // leaves its text out gets an empty third argument.
  EXPECT_EQ(said,
            (std::vector<std::string>{"Anna|soft|", "Bo|loud|hello  there", "Bo|soft|goodbye"}));
  EXPECT_EQ(out.str(), "menu.scn:4: keys kept to myself\n");  // the built-in keys never printed
  EXPECT_EQ(err.str(), "menu.scn:5: say Bo soft goodbye: said goodbye\n");
}

// Floats as the keys step prints them.
TEST_F(ScenarioScriptTest, ShortestFormThatReadsBackAsAFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers get .0 so that they stay recognisable as floats, but the exponent form of 1e20
  // does not. 0.1f is not exactly a tenth, and printing 0.1 is still right because reading it back
  // gives the same float.
  const Case cases[] = {{150.0f, "150.0"}, {0.5f, "0.5"}, {292.96875f, "292.96875"}, {0.1f, "0.1"},
                        {-2.0f, "-2.0"},   {0.0f, "0.0"}, {1e20f, "1e+20"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace rb::test
