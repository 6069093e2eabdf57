/*
 * Checks that labels show the text for the saved language code, at first display and on the later
 * periodic runs. The first tests build labels by hand in an empty scene, with a different string
 * for each language. The last ones load the real scenes and check that their texts carry complete
 * translations.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "startup/StartupFixture.h"
#include "startup/TranslateScript.h"
#include "state/SavedKeys.h"

namespace rb::test {
namespace {

// Distinct text per language code, to catch a field read under the wrong code.
const std::array<std::string, kLanguageCount> kByCode = {"en", "ru", "es", "de", "it",
                                                         "zh", "ja", "ar", "ko", "fr"};

class TranslateScriptTest : public StartupFixture {
 protected:
  // Uses EXPECT because gtest's fatal assertions return from the enclosing function, which a
  // constructor does not allow.
  TranslateScriptTest() { EXPECT_TRUE(engine().LoadSceneNow("Menu")); }

  void SetLanguage(int code) { engine().settings().SetInt(keys::kLanguage, code); }

  // A label holding "scene text", translated by a component set up before its first frame.
  Text& MakeLabel() {
    // Each call makes another object, so a loop over codes tests a label that has never been
    // translated before.
    GameObject& o = scene().CreateObject("Label");
    Text& text = o.AddComponent<Text>();
    text.SetText("scene text");
    TranslateScript& t = o.AddComponent<TranslateScript>();
    t.englishText = kByCode[kEnglish];
    t.russianText = kByCode[kRussian];
    t.spanishText = kByCode[kSpanish];
    t.germanText = kByCode[kGerman];
    t.italianText = kByCode[kItalian];
    t.chineseText = kByCode[kChinese];
    t.japaneseText = kByCode[kJapanese];
    t.arabicText = kByCode[kArabic];
    t.koreanText = kByCode[kKorean];
    t.frenchText = kByCode[kFrench];
    return text;
  }
};

TEST_F(TranslateScriptTest, EachCodeShowsItsOwnField) {
  for (int code = 0; code < kLanguageCount; ++code) {
    SetLanguage(code);
    Text& label = MakeLabel();
    Frames(1);  // a widget created mid-scene is translated in its first frame
    EXPECT_EQ(label.text(), kByCode[code]) << "code " << code;
  }
}

TEST_F(TranslateScriptTest, CodeOutsideTheTenLeavesTheSceneText) {
  // The codes sit just outside both ends of the valid range 0..9.
  for (int code : {10, -1}) {
    SetLanguage(code);
    Text& label = MakeLabel();
    Frames(1);
    EXPECT_EQ(label.text(), "scene text");
    // Long enough for a periodic run as well, which must leave the text alone just as the first
    // frame did.
    Seconds(3.1);
    EXPECT_EQ(label.text(), "scene text");
  }
}

TEST_F(TranslateScriptTest, EmptyTranslationIsShownEmpty) {
  SetLanguage(kSpanish);
  Text& label = MakeLabel();
  // Cleared before the first frame, so the empty string is what the component finds. It must not
  // fall back to English or keep the scene text.
  label.gameObject().GetComponent<TranslateScript>()->spanishText.clear();
  Frames(1);
  EXPECT_EQ(label.text(), "");
}

TEST_F(TranslateScriptTest, ALanguageChangeShowsAtTheNextThreeSecondRun) {
  SetLanguage(kEnglish);
  Text& label = MakeLabel();
  Frames(1);
  ASSERT_EQ(label.text(), "en");
  SetLanguage(kKorean);
  // With a period of 3 seconds this stops at 2.8, before the next run, and the 0.3 added below
  // reaches 3.1, after it.
  Seconds(TranslateScript::kPeriod - 0.2);
  EXPECT_EQ(label.text(), "en");
  Seconds(0.3);
  EXPECT_EQ(label.text(), "ko");
}

// Every worded text of the start-up screens and the level canvas follows the language, with
// all ten texts written; plain numbers (counters, money) are left alone.
TEST_F(TranslateScriptTest, GameScenesTranslateEveryWordedText) {
  for (const char* name : {"Splash", "Loading", "Fixture"}) {
    ResetWithSeed(1);
    ASSERT_TRUE(engine().LoadSceneNow(name));
    int translated = 0;
    for (const auto& object : scene().Objects()) {
      const Text* text = object->GetComponent<Text>();
      if (!text) continue;
      // A text counts as worded if it has a character other than digits, a dollar sign or a space:
      // "$ 250" is plain and "Level 1" is worded. An empty text also counts as plain.
      const bool worded = text->text().find_first_not_of("0123456789$ ") != std::string::npos;
      const TranslateScript* t = object->GetComponent<TranslateScript>();
      // Plain texts must carry no TranslateScript at all, since one would overwrite the number
      // shown.
      if (!worded) {
        EXPECT_EQ(t, nullptr) << name << ": " << object->name();
        continue;
      }
      ASSERT_NE(t, nullptr) << name << ": " << object->name() << " \"" << text->text() << "\"";
      // The English field has to equal the text stored in the scene, so editing one requires
      // editing the other.
      EXPECT_EQ(t->englishText, text->text()) << name << ": " << object->name();
      for (int code = 0; code < kLanguageCount; ++code)
        EXPECT_FALSE(t->TextFor(code)->empty()) << name << ": " << object->name() << " " << code;
      ++translated;
    }
    // Without this, a scene in which no worded text was found would pass unnoticed.
    EXPECT_GT(translated, 0) << name;
  }
}

TEST_F(TranslateScriptTest, SceneTextsSwitchWithTheSavedLanguage) {
  ResetWithSeed(1);
  // Saved after the reset, which builds a new engine, and before the load, so the first frame
  // already shows Russian.
  engine().settings().SetInt(keys::kLanguage, kRussian);
  ASSERT_TRUE(engine().LoadSceneNow("Loading"));
  Frames(1);
  const Text& title = *scene().FindByPath("Canvas/Title")->GetComponent<Text>();
  EXPECT_EQ(title.text(), "Загрузка...");
  engine().settings().SetInt(keys::kLanguage, kFrench);
  Seconds(TranslateScript::kPeriod + 0.1);
  EXPECT_EQ(title.text(), "Chargement...");
}

}  // namespace
}  // namespace rb::test
