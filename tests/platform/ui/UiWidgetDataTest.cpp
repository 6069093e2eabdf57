/*
 * Covers the way from scene data to working widgets: bad fields must fail the load with one line
 * that names the place, and good ones must read back as typed values. LoadWidget wraps a piece of
 * JSON in a one-widget scene, resets the engine with it and returns the error line, after which
 * Widget gives access to the loaded component. The later tests build sliders, buttons and labels
 * directly in the scene and look at how they respond to changes of value, state or language.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEnums.h"
#include "startup/TranslateScript.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogChecks.h"

namespace rb {
namespace {

// The first bytes of a PNG of the given size: all the engine reads of one.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string b = "\x89PNG\r\n\x1a\n";
  // The explicit length keeps the zero bytes: built from the bare literal, the string would end at
  // the first of them. The same goes for the five bytes at the end.
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  // PNG stores its numbers with the high byte first, so a width of 64 becomes 00 00 00 40.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  return b;
}

// The text is pasted in unparsed, so it may hold several components separated by commas, or even
// close the widget and open a sibling object. The first component always sits at
// /objects/0/children/0/components/0, the place that the error checks look for.
std::string SceneWith(const std::string& component) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Widget", "components": [)" +
         component + "]}]}]}";
}

class UiWidgetDataTest : public test::EngineTest {
 protected:
  // Loads a one-widget scene; the error line when it fails, else "".
  std::string LoadWidget(const std::string& component,
                         std::map<std::string, std::string> files = {}) {
    files["scenes/Menu.json"] = SceneWith(component);
    ResetWithAssets(files);
    // Cleared after the reset, so that the error count below covers this load alone.
    logLines().Clear();
    if (engine().LoadSceneNow("Menu")) return "";
    EXPECT_EQ(test::ErrorCount(logLines()), 1) << "one line for one fault";
    return logLines().Lines().empty() ? "?" : logLines().Lines().back().text;
  }
  // Call only after a load that succeeded and gave the widget a T: neither lookup is checked for
  // null.
  template <class T>
  T& Widget() {
    return *scene().FindByPath("Canvas/Widget")->GetComponent<T>();
  }
};

struct BadDataCase {
  const char* component;
  const char* problem;
};

// Names must match exactly, case included: "horizontal" and "middlecenter" are refused. The range
// of fillOrigin depends on the method, 0..1 for Vertical but 0..3 for Radial90, so the message
// names the method too.
TEST_F(UiWidgetDataTest, UnknownModeNamesFailTheLoadNamingTheNameAndPlace) {
  const std::vector<BadDataCase> cases = {
      {R"({"type": "Text", "alignment": "center"})",
       "unknown alignment \"center\" (one of UpperLeft,"},
      {R"({"type": "Text", "alignment": "middlecenter"})", "unknown alignment \"middlecenter\""},
      {R"({"type": "Text", "fontSize": 0})", "fontSize must be at least 1"},
      {R"({"type": "Image", "imageType": "Tiled"})", "unknown imageType \"Tiled\""},
      {R"({"type": "Image", "fillMethod": "horizontal"})", "unknown fill method \"horizontal\""},
      {R"({"type": "Image", "fillMethod": "Vertical", "fillOrigin": 2})",
       "fillOrigin 2 is outside 0..1 for Vertical"},
      {R"({"type": "Image", "fillMethod": "Radial90", "fillOrigin": -1})",
       "fillOrigin -1 is outside 0..3 for Radial90"},
      {R"({"type": "Canvas", "screenMatchMode": "Fit"})", "unknown screenMatchMode \"Fit\""},
      {R"({"type": "Image", "sprite": "Missing"})", "sprites/Missing.png: cannot be read"},
  };
  for (const BadDataCase& c : cases) {
    const std::string line = LoadWidget(c.component);
    EXPECT_NE(line.find(c.problem), std::string::npos) << c.component << "\n  got: " << line;
    EXPECT_NE(line.find("Menu.json: at /objects/0/children/0/components/0"), std::string::npos)
        << line;
  }
}

TEST_F(UiWidgetDataTest, ModeNamesReadBackAsTheirValues) {
  ASSERT_EQ(LoadWidget(R"({"type": "Text", "alignment": "LowerRight", "minFontSize": 12,
      "outlineColor": "#000000ff", "outlineWidth": 2, "language": "ja"},
      {"type": "Image", "imageType": "Filled", "fillMethod": "Radial180", "fillOrigin": 3,
       "raycastTarget": false})"),
            "");
  const Text& text = Widget<Text>();
  EXPECT_EQ(text.anchor(), TextAnchor::LowerRight);
  EXPECT_EQ(HorizontalShare(text.anchor()), 1.0f);
  EXPECT_EQ(VerticalShareFromTop(text.anchor()), 1.0f);
  EXPECT_EQ(text.language, "ja");
  EXPECT_EQ(text.outlineWidth, 2);
  const Image& image = Widget<Image>();
  EXPECT_EQ(image.drawType(), ImageType::Filled);
  EXPECT_EQ(image.method(), FillMethod::Radial180);
  EXPECT_FALSE(image.raycastTarget);
  // Turns each value into its name and back. The loop relies on LowerRight being the last
  // enumerator, so one added after it would go untested.
  for (int i = 0; i <= static_cast<int>(TextAnchor::LowerRight); ++i)
    EXPECT_EQ(ParseTextAnchor(NameOf(static_cast<TextAnchor>(i))), static_cast<TextAnchor>(i));
  EXPECT_EQ(HorizontalShare(TextAnchor::UpperCenter), 0.5f);
  EXPECT_EQ(VerticalShareFromTop(TextAnchor::MiddleLeft), 0.5f);
}

TEST_F(UiWidgetDataTest, SpriteFieldFindsThePngAndItsBorders) {
  ASSERT_EQ(
      LoadWidget(R"({"type": "Image", "sprite": "Panel", "imageType": "Sliced"})",
                 {{"sprites/Panel.png", PngHeader(64, 32)},
                  {"sprites/Panel.json", R"({"border": {"left": 12, "right": 10, "top": 8}})"}}),
      "");
  const Sprite* sprite = Widget<Image>().sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "Panel");
  EXPECT_EQ(sprite->width(), 64);
  EXPECT_EQ(sprite->height(), 32);
  // The order is left, right, top, bottom; the side left out of the JSON reads as 0.
  EXPECT_EQ(sprite->border(), (SpriteBorder{12, 10, 8, 0}));
  EXPECT_EQ(sprite->file().filename(), "Panel.png");
  EXPECT_EQ(engine().Get<SpriteLibrary>().FileNames(), std::vector<std::string>{"Panel"});
}

struct SpriteCase {
  const char* png;      // "" for a valid 64 x 32 header
  const char* sidecar;  // nullptr for none
  const char* problem;  // nullptr: loads
};

TEST_F(UiWidgetDataTest, BrokenSpritesAreOneLineNamingTheFile) {
  const std::vector<SpriteCase> cases = {
      {"", nullptr, nullptr},
      {"GIF89a not a png at all, longer than a header", nullptr, "Bad.png: not a PNG image"},
      {"", R"({"border": {"left": -1}})", "Bad.json: at /border/left: expected a whole number"},
      {"", R"({"border": {"middle": 3}})", "Bad.json: at /border/middle: unknown side"},
      {"", R"({"borders": {}})", "Bad.json: at /borders: unknown key"},
      {"", R"({"border": {"left": 40, "right": 30}})",
       "Bad.json: at /border: left + right (70) exceed the image's width 64"},
      {"", R"({"border": {"top": 20, "bottom": 20}})", "exceed the image's height 32"},
      {"", "{\"border\": ", "Bad.json"},
  };
  // Each case needs its own library, because a library remembers a failed name and would repeat
  // the first case's error. The old sidecar is removed for the same reason: cases without one must
  // not see the last one written. The first case loads, which shows that PngHeader alone is enough
  // for the others to fail on their own fault.
  for (const SpriteCase& c : cases) {
    test::WriteFile(tempDir() / "sprites" / "Bad.png", *c.png ? c.png : PngHeader(64, 32));
    std::filesystem::remove(tempDir() / "sprites" / "Bad.json");
    if (c.sidecar) test::WriteFile(tempDir() / "sprites" / "Bad.json", c.sidecar);
    SpriteLibrary library(tempDir() / "sprites");
    std::string error;
    const Sprite* sprite = library.Find("Bad", error);
    if (!c.problem) {
      EXPECT_NE(sprite, nullptr) << error;
      continue;
    }
    EXPECT_EQ(sprite, nullptr) << c.problem;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    std::string again;
    EXPECT_EQ(library.Find("Bad", again), nullptr);
    EXPECT_EQ(again, error) << "a failed name keeps its first error";
  }
  // A name that climbs out of the sprite folder is refused for its form, though sprites/../Bad.png
  // would be a well-formed path.
  SpriteLibrary library(tempDir() / "sprites");
  std::string error;
  EXPECT_EQ(library.Find("../Bad", error), nullptr);
  EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;
}

TEST_F(UiWidgetDataTest, SliderFillAndHandleFollowTheValue) {
  GameObject& slider = scene().CreateObject("Volume");
  Slider& s = slider.AddComponent<Slider>();
  RectTransform& fill =
      scene().CreateObject("Fill", &slider.transform()).AddComponent<RectTransform>();
  RectTransform& handle =
      scene().CreateObject("Handle", &slider.transform()).AddComponent<RectTransform>();
  // Starts away from both ends, so the checks below show that the slider rewrites both anchors:
  // the left one to 0, the right one to the value's share, 1 / 4 = 0.25. The handle gets that
  // share on both sides.
  fill.anchorMin = {0.3f, 0};
  fill.anchorMax = {0.3f, 1};
  s.fillRect = &fill;
  s.handleRect = &handle;
  s.SetMaxValue(4);
  s.SetValue(1);
  EXPECT_EQ(fill.anchorMin, Vec2(0, 0));
  EXPECT_EQ(fill.anchorMax, Vec2(0.25f, 1));
  EXPECT_EQ(handle.anchorMin.x, 0.25f);
  EXPECT_EQ(handle.anchorMax.x, 0.25f);
  s.SetMaxValue(2);  // the range moves the value's place
  EXPECT_EQ(fill.anchorMax.x, 0.5f);
  // The pointer gives a share of the range, not a value: 0.75 of 0..2 is 1.5. Once interactable is
  // off the pointer is ignored and the value stays.
  s.SetFromPointer(0.75f);
  EXPECT_EQ(s.value(), 1.5f);
  s.interactable = false;
  s.SetFromPointer(0);
  EXPECT_EQ(s.value(), 1.5f);
}

TEST_F(UiWidgetDataTest, ToggleShowsItsCheckMarkOnlyWhileOn) {
  // The component text closes Widget's list and opens a second object, Check, whose list SceneWith
  // then closes. The graphic field refers to it by its scene path.
  ASSERT_EQ(
      LoadWidget(
          R"({"type": "Image"}, {"type": "Toggle", "isOn": false, "graphic": "Canvas/Check"}]},
    {"name": "Check", "components": [{"type": "Image"})"),
      "");
  // The check mark is a sibling here only because SceneWith nests one level.
  Frames(1);
  Image* check = scene().FindByPath("Canvas/Check")->GetComponent<Image>();
  Toggle& toggle = Widget<Toggle>();
  EXPECT_FALSE(check->enabled());
  toggle.Click();
  EXPECT_TRUE(check->enabled());
  // Graphic() is the toggle's own image, not the check mark held in the graphic field.
  EXPECT_EQ(toggle.Graphic(), &Widget<Image>());
}

TEST_F(UiWidgetDataTest, ButtonsTintTheirGraphicAndLookDisabledWhenNotInteractable) {
  GameObject& o = scene().CreateObject("Play");
  Image& image = o.AddComponent<Image>();
  image.color = {1, 0.5f, 0.5f, 1};
  Button& b = o.AddComponent<Button>();
  b.colors.pressed = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(b.Graphic(), &image);
  EXPECT_EQ(b.DrawColor(false, false), image.color);
  // The tint multiplies channel by channel: 1 * 0.5 = 0.5 and 0.5 * 0.5 = 0.25, with alpha left at
  // 1.
  EXPECT_EQ(b.DrawColor(true, true), (Color{0.5f, 0.25f, 0.25f, 1}));
  b.interactable = false;
  // The disabled tint wins over both flags, which are still passed as true.
  const Color greyed = b.DrawColor(true, true);
  EXPECT_EQ(greyed, Tinted(image.color, b.colors.disabled));
  EXPECT_LT(greyed.a, 1);
  Image& other = scene().CreateObject("Backing").AddComponent<Image>();
  b.targetGraphic = &other;
  EXPECT_EQ(b.Graphic(), &other);
}

TEST_F(UiWidgetDataTest, TranslationsTellTheirTextWhichLanguageItIs) {
  const std::vector<std::pair<int, std::string>> cases = {
      {kEnglish, "en"}, {kRussian, "ru"}, {kChinese, "zh"}, {kJapanese, "ja"},
      {kArabic, "ar"},  {kKorean, "ko"},  {kFrench, "fr"}};
  for (const auto& [code, tag] : cases) {
    engine().settings().SetInt(keys::kLanguage, code);
    // Every round gets a fresh label with nothing but Japanese text filled in, so the tag can be
    // seen to follow the language setting and not the text supplied. It is read after a frame has
    // run.
    GameObject& o = scene().CreateObject("Label");
    Text& text = o.AddComponent<Text>();
    o.AddComponent<TranslateScript>().japaneseText = "プレイ";
    Frames(1);
    EXPECT_EQ(text.language, tag) << "code " << code;
  }
}

}  // namespace
}  // namespace rb
