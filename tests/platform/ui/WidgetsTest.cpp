/*
 * Drives the UI widgets and the audio source on a headless engine, both through scene JSON and
 * through direct calls. Widget events are wired to a Recorder component, so a test reads its
 * `calls` list to learn which handlers ran, how often and in what order. The tests cover three
 * kinds of rule: stored values are clamped to their range, events fire on real changes or
 * permitted clicks, and a click copes with bindings that vanish while it runs. Recorder has to be
 * registered with whichever engine is current before a scene file can name it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// Receives widget events and remembers which handler ran, in order.
class Recorder : public Component {
 public:
  std::vector<std::string> calls;
  // The strings given here are the names by which scene JSON and Bind() refer to the handlers, so
  // renaming one means changing those callers too.
  void Describe(Fields& f) override {
    f.Handler("A", &Recorder::A);
    f.Handler("B", &Recorder::B);
    f.Handler("C", &Recorder::C);
  }
  void A() { calls.push_back("A"); }
  void B() { calls.push_back("B"); }
  void C() { calls.push_back("C"); }
};

using Calls = std::vector<std::string>;

class WidgetsTest : public test::EngineTest {
 protected:
  // The base constructor has already built an engine, so registration can happen here. It belongs
  // to that engine alone: a test that resets the engine must register Recorder again.
  WidgetsTest() { engine().components().Register<Recorder>("Recorder"); }

  Recorder& MakeRecorder() { return scene().CreateObject("Log").AddComponent<Recorder>(); }
  // Builds in code what an event entry in scene JSON describes. The handler name is stored and
  // also resolved through FindHandler into the callable that a click or change will run.
  static Binding Bind(Recorder& r, const char* handler) {
    Binding b;
    b.handler = handler;
    b.receiver = &r;
    b.invoke = FindHandler(r, handler);
    return b;
  }
  // Puts one T on a new object. Repeated calls with the same name still create separate widgets,
  // which lets table tests start each row from defaults.
  template <class T>
  T& Make(const char* name = "Widget", Transform* parent = nullptr) {
    return scene().CreateObject(name, parent).AddComponent<T>();
  }
};

// The file holds values outside their limits: slider 42 in 0..10 must load as 10, fill 3.5 as 1
// and volume 4 as 1. The button lists B, A, C, which differs from the order in Describe, so the
// final check proves that list order decides.
TEST_F(WidgetsTest, SceneFileValuesAreKeptInRangeWithoutFiringAndBindingsFireInOrder) {
  ResetWithAssets({{"scenes/Menu.json", R"({"objects": [
    {"name": "Log", "components": [{"type": "Recorder"}]},
    {"name": "Hud", "components": [{"type": "Canvas", "renderMode": "world", "sortingOrder": 2},
                                   {"type": "RectTransform", "sizeDelta": [300, 40], "pivot": [0, 1]}],
     "children": [
      {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10,
        "value": 42, "wholeNumbers": true,
        "onValueChanged": [{"target": "Log", "component": "Recorder", "handler": "A"}]}]},
      {"name": "Sound", "components": [{"type": "Toggle", "isOn": false,
        "onValueChanged": [{"target": "Log", "component": "Recorder", "handler": "A"}]}]},
      {"name": "Bar", "components": [{"type": "Image", "fillAmount": 3.5, "fillMethod": "Horizontal"}]},
      {"name": "Title", "components": [{"type": "Text", "text": "Rescue", "fontSize": 20}]},
      {"name": "Music", "components": [{"type": "AudioSource", "volume": 4, "pitch": 1, "playOnAwake": false}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "Log", "component": "Recorder", "handler": "B"},
        {"target": "Log", "component": "Recorder", "handler": "A"},
        {"target": "Log", "component": "Recorder", "handler": "C"}]}]}]}]})"}});
  // ResetWithAssets replaced the engine and with it the constructor's registration. This must come
  // before the load, because the scene names the Recorder type.
  engine().components().Register<Recorder>("Recorder");
  ASSERT_TRUE(engine().LoadSceneNow("Menu")) << logLines().Lines().back().text;

  auto* log = scene().FindByPath("Log")->GetComponent<Recorder>();
  EXPECT_EQ(scene().FindByPath("Hud/Volume")->GetComponent<Slider>()->value(), 10.0f);
  EXPECT_FALSE(scene().FindByPath("Hud/Sound")->GetComponent<Toggle>()->isOn());
  EXPECT_EQ(scene().FindByPath("Hud/Bar")->GetComponent<Image>()->fillAmount(), 1.0f);
  EXPECT_EQ(scene().FindByPath("Hud/Music")->GetComponent<AudioSource>()->volume(), 1.0f);
  EXPECT_EQ(scene().FindByPath("Hud/Title")->GetComponent<Text>()->text(), "Rescue");
  EXPECT_TRUE(scene().FindByPath("Hud")->GetComponent<Canvas>()->IsWorldSpace());
  EXPECT_EQ(scene().FindByPath("Hud")->GetComponent<RectTransform>()->pivot, Vec2(0, 1));
  // Slider and toggle are both bound to A, so a notification from clamping 42 to 10 or from
  // applying `isOn` would show up here.
  EXPECT_EQ(log->calls, Calls{}) << "loading fires nothing";

  EXPECT_TRUE(scene().FindByPath("Hud/Go")->GetComponent<Button>()->Click());
  EXPECT_EQ(log->calls, (Calls{"B", "A", "C"}));
}

TEST_F(WidgetsTest, SliderValueStaysInRangeAndFiresOnlyOnChange) {
  struct Case {
    const char* what;
    float start;
    std::function<void(Slider&)> act;
    float expected;
    int fires;
  };
  // Each row acts on a slider with range 0..10. With the minimum raised to 20 above the maximum of
  // 10, the span becomes 10..20 and 8 moves to its nearest end, 10. In the row that turns on whole
  // numbers and then sets 4.4, the start of 1 is already whole, so only the step to 4 fires.
  const Case cases[] = {
      {"max lowered below the value", 8, [](Slider& s) { s.SetMaxValue(5); }, 5, 1},
      {"min raised above the value", 2, [](Slider& s) { s.SetMinValue(4); }, 4, 1},
      {"range widened", 5, [](Slider& s) { s.SetMaxValue(20); }, 5, 0},
      {"value above the range", 5, [](Slider& s) { s.SetValue(50); }, 10, 1},
      {"value below the range", 5, [](Slider& s) { s.SetValue(-3); }, 0, 1},
      {"same value", 5, [](Slider& s) { s.SetValue(5); }, 5, 0},
      {"clamped onto the same edge", 10, [](Slider& s) { s.SetValue(11); }, 10, 0},
      {"whole numbers round", 2.6f, [](Slider& s) { s.SetWholeNumbers(true); }, 3, 1},
      {"whole numbers then a set", 1, [](Slider& s) { s.SetWholeNumbers(true), s.SetValue(4.4f); }, 4, 1},
      {"NaN ignored", 5, [](Slider& s) { s.SetValue(NAN), s.SetMaxValue(NAN); }, 5, 0},
      {"min above max clamps to the span between them", 8, [](Slider& s) { s.SetMinValue(20); }, 10, 1},
  };
  Recorder& log = MakeRecorder();
  for (const Case& k : cases) {
    auto& s = Make<Slider>();
    // The maximum is set first so that starts such as 8 are not clamped on the way in. The minimum
    // keeps its default, which the row setting -3 expects to be 0.
    s.SetMaxValue(10);
    s.SetValue(k.start);
    // Bound only after the start value is in place, so the setup cannot count as a change.
    s.onValueChanged.push_back(Bind(log, "A"));
    // The recorder is shared by all rows, so calls from the previous row are dropped before
    // acting.
    log.calls.clear();
    k.act(s);
    EXPECT_FLOAT_EQ(s.value(), k.expected) << k.what;
    EXPECT_EQ(static_cast<int>(log.calls.size()), k.fires) << k.what;
  }
}

// Out-of-range amounts go to the nearer end, such as 1.5 to 1 and -0.5 to 0, while NaN has no
// nearer end and is expected to read as 0.
TEST_F(WidgetsTest, FillAmountIsKeptWithinZeroAndOne) {
  const struct {
    float set, expected;
  } cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {1.5f, 1}, {-0.5f, 0}, {NAN, 0}};
  auto& image = Make<Image>();
  for (const auto& k : cases) {
    image.SetFillAmount(k.set);
    EXPECT_EQ(image.fillAmount(), k.expected) << k.set;
  }
}

// Each row breaks exactly one condition for a click and leaves the others intact, so a failure
// points at the condition that was not checked.
TEST_F(WidgetsTest, ClickFiresNothingUnlessPressableActiveAndEnabled) {
  struct Case {
    const char* what;
    std::function<void(Button&)> spoil;
  };
  // In the parent row the button's own object stays active and only the panel above it is switched
  // off, so looking at the button's own flag is not enough.
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }},
      {"parent inactive", [](Button& b) { b.transform().Parent()->gameObject().SetActive(false); }},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  Recorder& log = MakeRecorder();
  for (const Case& k : cases) {
    // The damage done by `spoil` lasts, so each row gets its own panel and button.
    auto& panel = scene().CreateObject("Panel");
    auto& b = Make<Button>("Play", &panel.transform());
    b.onClick = {Bind(log, "A")};
    k.spoil(b);
    EXPECT_FALSE(b.Click()) << k.what;
    EXPECT_EQ(log.calls, Calls{}) << k.what;
  }
}

// Trace of the click: A is recorded, the binding to the destroyed object is passed over, `clear`
// empties the list, and C is still called although its entry is gone from `onClick`. Dispatch
// therefore must not depend on the live list staying unchanged.
TEST_F(WidgetsTest, ClickSkipsDestroyedReceiversAndSurvivesHandlersThatRewireIt) {
  Recorder& log = MakeRecorder();
  Recorder& gone = scene().CreateObject("Gone").AddComponent<Recorder>();
  auto& b = Make<Button>();
  Binding clear;
  // This binding needs a living receiver, or the click would skip it as it does the destroyed one.
  // The callable itself ignores the receiver and works on the captured button.
  clear.receiver = &log;
  clear.invoke = [&b](Component&) { b.onClick.clear(); };
  b.onClick = {Bind(log, "A"), Bind(gone, "B"), clear, Bind(log, "C")};
  // `gone` is a plain reference and must not be used after this point.
  scene().Destroy(&gone.gameObject());
  Frames(1);
  EXPECT_TRUE(b.Click());
  EXPECT_EQ(log.calls, (Calls{"A", "C"}));
  EXPECT_TRUE(b.onClick.empty());
}

// The expected call count runs 0, 1, 2, 2: setting the current state adds nothing, switching off
// adds one, the click back on adds one, and the refused click changes neither state nor count.
TEST_F(WidgetsTest, ToggleFiresOnChangeOnly) {
  Recorder& log = MakeRecorder();
  auto& t = Make<Toggle>();
  t.onValueChanged = {Bind(log, "A")};
  t.SetIsOn(true);  // already on
  EXPECT_EQ(log.calls.size(), 0u);
  t.SetIsOn(false);
  EXPECT_EQ(log.calls.size(), 1u);
  EXPECT_TRUE(t.Click());
  EXPECT_TRUE(t.isOn());
  EXPECT_EQ(log.calls.size(), 2u);
  t.interactable = false;
  EXPECT_FALSE(t.Click());
  EXPECT_TRUE(t.isOn());
  EXPECT_EQ(log.calls.size(), 2u);
}

// The object is created dormant so that the bad mode is in place before the canvas comes to life
// and examines it. The error is logged and the canvas ends up not in world space.
TEST_F(WidgetsTest, UnknownCanvasModeIsReported) {
  GameObject& o = scene().CreateDormant("Hud");
  o.AddComponent<Canvas>().renderMode = "overlay";
  scene().BringToLife(o);
  EXPECT_TRUE(logLines().Contains("unknown render mode \"overlay\"")) << "named on the error line";
  EXPECT_FALSE(o.GetComponent<Canvas>()->IsWorldSpace());
}

// Checks the mapping both ways: the name finds an entry, and an instance made by that entry maps
// back to the same name.
TEST_F(WidgetsTest, EveryEngineComponentIsRegisteredByItsClassName) {
  const ComponentRegistry& registry = engine().components();
  for (const char* name :
       {"RectTransform", "Canvas", "Text", "Image", "Slider", "Toggle", "Button", "AudioSource"}) {
    const ComponentRegistry::Entry* entry = registry.Find(name);
    // Fatal, because the entry is dereferenced next.
    ASSERT_NE(entry, nullptr) << name;
    auto made = entry->create();
    EXPECT_EQ(registry.NameOf(*made), name);
  }
}

}  // namespace
}  // namespace rb
