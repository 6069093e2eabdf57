#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/App.h"
#include "desktop/text/TextRenderer.h"
#include "desktop/ui/CanvasDrawer.h"
#include "desktop/ui/SpriteTextures.h"
#include "desktop/ui/UiText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "startup/TranslateScript.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/ScriptedAdNetworks.h"
#include "support/StoreSeeding.h"
#include "support/CodePoints.h"

// Every word of every screen, in every language, at the window and phone sizes players have,
// laid out as the UI pass lays it out: inside its rect, with a glyph for every character.

namespace rb::test {
namespace {

// Names of the saved language codes 0..9, for the report.
constexpr const char* kLanguageNames[kLanguageCount] = {"English", "Russian", "Spanish",  "German",
                                                        "Italian", "Chinese", "Japanese", "Arabic",
                                                        "Korean",  "French"};

struct ScreenSize {
  const char* name;
  UiScreen screen;
};

// The smallest window we support, a 16:9 monitor and a wide phone.
const ScreenSize kSizes[] = {
    {"800x450", {800, 450}}, {"1920x1080", {1920, 1080}}, {"2400x1080", {2400, 1080}}};

// A drawn text may overrun its rect by this much (fractional rects, whole-pixel advances).
constexpr float kTolerance = 1;

// One text renderer for the whole program. Headless only its layouter works, which is all
// FitText asks of it; opening the CJK collection once keeps the suite quick.
TextRenderer* SharedText(std::string* problem) {
  static CaptureSink sink;
  static Log log;
  static TextRenderer* text = [] {
    log.AddSink(&sink);
    auto* made = new TextRenderer();
    if (!made->layouter().Init(log)) {
      delete made;
      return static_cast<TextRenderer*>(nullptr);
    }
    return made;
  }();
  if (problem && !sink.Lines().empty()) *problem = sink.Lines().front().text;
  return text;
}

// The final layout of `e`'s text, asked for exactly as CanvasDrawer asks for it when it
// draws (that request is built inside its .cpp): the font size times the canvas scale,
// shrunk to fit down to the minimum size times the scale, wrapped at the rect's width.
const TextLayout& LaidOutAsDrawn(TextRenderer& text, const UiElement& e, float scale) {
  const Text& widget = *e.text;
  TextRequest request;
  request.text = widget.text();
  request.pixelSize = static_cast<float>(widget.fontSize) * scale;
  request.anchor = widget.anchor();
  request.language = widget.language;
  const PixelRect box{e.rect.x, e.rect.y, e.rect.width, e.rect.height};
  return FitText(text, request, box, static_cast<float>(widget.minFontSize) * scale, widget.wrap);
}

std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

class TextFitTest : public EngineTest {
 protected:
  ~TextFitTest() override {
    ShutDown();
    ResetGameStatics();
  }

  // Every object of the scene switched on: windows, panels, hints and both control sets.
  void ShowEverything() {
    for (const auto& o : scene().Objects()) o->SetActive(true);
  }

  // `sceneName` loaded on a fresh engine with `language` saved, its scripts run and every
  // object on. Scripts hide windows and hints at Awake and Start, so each pass switches them
  // back on and gives the translations that just woke a frame to Start in; the last switch
  // comes after the last frame, so nothing is hidden again before the layout.
  bool LoadTranslated(const std::string& sceneName, int language) {
    Reset();
    ResetGameStatics();
    RegisterGameComponents(engine().components());
    InstallScriptedAdNetworks(engine());
    SeedFirstRun(engine().settings());
    engine().settings().SetInt(keys::kLanguage, language);
    if (!engine().LoadSceneNow(sceneName)) return false;
    for (int pass = 0; pass < 2; ++pass) {
      ShowEverything();
      Frames(1);
    }
    ShowEverything();
    return scene().name() == sceneName;
  }

  // One line for each translation that is not what the screen shows now: the check below is
  // only worth something for the wording of `language`.
  void ExpectTranslated(const std::string& sceneName, int language, std::ostream& out) {
    for (const auto& o : scene().Objects()) {
      const TranslateScript* t = o->GetComponent<TranslateScript>();
      const Text* shown = o->GetComponent<Text>();
      if (!t || !shown) continue;
      if (shown->text() != *t->TextFor(language))
        out << sceneName << " | " << o->Path() << " | " << kLanguageNames[language] << " | shows \""
            << Shown(shown->text()) << "\", not its translation \"" << Shown(*t->TextFor(language))
            << "\"\n";
    }
  }

  // One line for each shown text of the current scene that overruns its rect or lacks a
  // glyph on `size`; `checked` counts the texts looked at.
  void CheckTexts(const std::string& sceneName, int language, const ScreenSize& size,
                  TextRenderer& text, std::ostream& out, int& checked) {
    UiLayout layout;
    layout.SetScreen(size.screen);
    layout.Compute(scene());
    const std::string where = sceneName + " | ";
    const std::string how =
        std::string(" | ") + kLanguageNames[language] + " | " + size.name + " | \"";

    // The UI pass's own preparation first, on an empty cache: if it asks for any text
    // otherwise than LaidOutAsDrawn does, the layouts below are not cached and get shaped anew.
    // (Emptied each time, or a request of an earlier size could hide the difference.)
    text.layouter().ClearCache();
    SpriteTextures sprites(engine().log(), nullptr);
    CanvasDrawer drawer(&text, sprites);
    drawer.PrepareTexts(layout);
    const std::size_t shapedByPass = text.layouter().ShapedLayouts();

    for (const UiElement& e : layout.elements()) {
      if (!e.text || e.text->text().empty()) continue;
      ++checked;
      const float scale = layout.canvases()[static_cast<std::size_t>(e.canvas)].scale;
      const TextLayout& laidOut = LaidOutAsDrawn(text, e, scale);
      const std::string line = where + e.object->Path() + how + Shown(e.text->text()) + "\" | ";
      if (laidOut.width > e.rect.width + kTolerance || laidOut.height > e.rect.height + kTolerance)
        out << line << laidOut.width << " x " << laidOut.height << " px (" << laidOut.lines.size()
            << (laidOut.lines.size() == 1 ? " line" : " lines") << " at " << laidOut.lineHeight
            << " px line height, font " << e.text->fontSize << " min " << e.text->minFontSize
            << ") in a " << e.rect.width << " x " << e.rect.height << " px rect\n";
      if (laidOut.missingGlyph) out << line << "lacks" << test::HexCodePoints(laidOut.missing) << "\n";
    }
    EXPECT_EQ(text.layouter().ShapedLayouts(), shapedByPass)
        << sceneName << " " << kLanguageNames[language] << " " << size.name
        << ": the UI pass lays texts out otherwise than LaidOutAsDrawn";

    // Switched on, every enabled text of a screen canvas is laid out, hidden windows' too.
    for (const auto& o : scene().Objects()) {
      const Text* t = o->GetComponent<Text>();
      if (!t || !t->enabled() || t->text().empty()) continue;
      const Canvas* canvas = o->GetComponentInParent<Canvas>(true);
      if (!canvas || canvas->IsWorldSpace()) continue;
      const UiElement* e = layout.Find(*o);
      if (!e || e->text != t)
        out << where << o->Path() << how << Shown(t->text()) << "\" | not laid out\n";
    }
  }

  // Every text of `sceneName` fits, at every size, in every language.
  void ExpectAllFit(const std::string& sceneName) {
    std::string problem;
    TextRenderer* text = SharedText(&problem);
    ASSERT_NE(text, nullptr) << problem;
    std::ostringstream out;
    int checked = 0;
    for (int language = 0; language < kLanguageCount; ++language) {
      ASSERT_TRUE(LoadTranslated(sceneName, language))
          << sceneName << " in " << kLanguageNames[language] << " did not stay loaded: "
          << (logLines().Lines().empty() ? std::string("no log") : logLines().Lines().back().text);
      ExpectTranslated(sceneName, language, out);
      for (const ScreenSize& size : kSizes)
        CheckTexts(sceneName, language, size, *text, out, checked);
    }
    EXPECT_GT(checked, 0) << sceneName << " shows no text at all";
    const std::string report = out.str();
    EXPECT_TRUE(report.empty()) << "scene | object | language | screen | text | laid out vs rect\n"
                                << report;
  }
};

TEST_F(TextFitTest, SplashTextsFit) { ExpectAllFit("Splash"); }

TEST_F(TextFitTest, MenuTextsFit) { ExpectAllFit("Menu"); }

TEST_F(TextFitTest, LoadingTextsFit) { ExpectAllFit("Loading"); }

// The level canvas in its level: HUD, every window and both control sets.
TEST_F(TextFitTest, LevelTextsFit) { ExpectAllFit("1"); }

}  // namespace
}  // namespace rb::test
