/*
 * Runs scenario scripts with tap lines against a small screen and looks at what each tap set off.
 * BuildScreen lays out a button, a jump control and a locked button; the fixture loads it before
 * each test. Presses leave their trace in two counters, one in the settings store and one in a
 * component that watches the input, and the tests compare these with the script's output.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"
#include "support/ScriptFixture.h"

namespace rb {
namespace {

constexpr const char* kName = "tap.scn";

// Counts the frames in which "Jump" went down, from whatever published it.
class JumpCounter : public Component {
 public:
  int downs = 0;
  void Update() override { downs += engine().input().GetButtonDown("Jump"); }
};

// A canvas on the 1600 x 900 reference: the left half one button, the right half a jump
// control; a greyed-out button in the top-left corner of the left half.
void BuildScreen(Scene& s) {
  s.CreateObject("Counter").AddComponent<JumpCounter>();
  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // With a zero size delta the anchors alone set the rect, so at 1600 x 900 the halves span x 0 to
  // 800 and 800 to 1600 over the full height.
  const auto half = [&](const char* name, float from) -> GameObject& {
    GameObject& o = s.CreateObject(name, &canvas.transform());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = {from, 0};
    r.anchorMax = {from + 0.5f, 1};
    r.sizeDelta = {0, 0};
    return o;
  };
  GameObject& play = half("Play", 0);
  play.AddComponent<Image>();
  Button& b = play.AddComponent<Button>();
  // The callback captures nothing and reaches the engine through the receiver it is given, so the
  // count is kept in the settings store, where Plays() reads the same key.
  Binding count;
  count.receiver = Handle<Component>(&b);
  count.invoke = [](Component& c) {
    c.engine().settings().SetInt("Plays", c.engine().settings().GetInt("Plays") + 1);
  };
  b.onClick.push_back(count);
  OnScreenControl& jump = half("JumpButton", 0.5f).AddComponent<OnScreenControl>();
  jump.buttonName = "Jump";
  GameObject& locked = s.CreateObject("Locked", &play.transform());
  RectTransform& r = locked.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = r.pivot = {0, 1};
  locked.AddComponent<Button>().interactable = false;
}

class UiTapStepTest : public test::ScriptFixture {
 protected:
  UiTapStepTest() {
    engine().components().Register<JumpCounter>("JumpCounter");
    engine().assets().RegisterScene("Screen", BuildScreen);
    EXPECT_TRUE(engine().LoadSceneNow("Screen"));
  }

  int Run(const std::string& text) { return RunScript(text, kName); }
  int Plays() { return engine().settings().GetInt("Plays"); }
  int Jumps() { return scene().FindByPath("Counter")->GetComponent<JumpCounter>()->downs; }

};

// The lines fail while parsing, before any step runs, and the error starts with the script name
// and line number. A nan is refused just like a word, though many number parsers accept it.
TEST_F(UiTapStepTest, BadTapLinesAreRefusedWhenParsed) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"tap", "tap needs X and Y"},
      {"tap 100", "tap needs X and Y"},
      {"tap left 100", "bad value in \"tap left 100\""},
      {"tap 100 nan", "bad value in \"tap 100 nan\""},
      {"tap 100 200 pixels", "bad value in \"tap 100 200 pixels\""},
      {"tap 100 200 canvas twice", "bad value in \"tap 100 200 canvas twice\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScenarioScript::Parse(std::string(c.line) + "\n", kName, error)) << c.line;
    EXPECT_EQ(error, std::string(kName) + ":1: " + c.error);
  }
}

TEST_F(UiTapStepTest, TapPressesButtonsAndControlsWhereAFingerWould) {
  // Locked is a child of Play and lies over it, so the tap at (10, 10) ends there instead of
  // falling through, and Plays stays at 1. An ignored tap is reported but the script still returns
  // 0.
  ASSERT_EQ(Run("tap 400 450\ntap 1200 450\ntap 10 10\n"), 0) << err.str();
  EXPECT_EQ(Plays(), 1);
  EXPECT_EQ(Jumps(), 1);
  EXPECT_NE(out.str().find("tap.scn:3: button Canvas/Play/Locked not pressable, tap ignored"),
            std::string::npos)
      << out.str();
}

TEST_F(UiTapStepTest, CoordinatesAreThoseOfTheLayoutsScreenOrOfTheCanvas) {
  engine().Get<UiLayout>().SetScreen({800, 450});   // as a window of that size sets it
  ASSERT_EQ(Run("tap 600 225\n"), 0) << err.str();  // the right half of the small screen
  EXPECT_EQ(Jumps(), 1);
  // At scale 0.5 canvas point (1200, 450) is pixel (600, 225), the spot tapped before; read as
  // pixels it would miss the 800-wide screen. The jump count carries over from the first run,
  // hence 2.
  ASSERT_EQ(Run("tap 1200 450 canvas\ntap 400 450 canvas\n"), 0) << err.str();
  EXPECT_EQ(Jumps(), 2);
  EXPECT_EQ(Plays(), 1);
}

TEST_F(UiTapStepTest, TapOnAnAdvertPressesItAndNothingUnderIt) {
  AdScreen& ads = engine().ads().screen();
  ASSERT_TRUE(ads.OpenOverlay({AdSource::Placement, 1, "video", false, 5}));
  ASSERT_EQ(Run("tap 400 450\n"), 0) << err.str();
  EXPECT_EQ(ads.Overlay()->clicks, 1);
  EXPECT_EQ(Plays(), 0);
  // The button is 80 pixels wide and 24 in from the top-right corner: 1600 - 24 - 40 = 1536 and 24
  // + 40 = 64. The press marks the overlay but leaves it readable.
  ASSERT_EQ(Run("tap 1536 64\n"), 0) << err.str();  // the close button's centre
  EXPECT_TRUE(ads.Overlay()->closePressed);
}

}  // namespace
}  // namespace rb
