#include "startup/TranslateScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {
// BCP-47 tags of the language codes, in code order; the front end picks CJK faces by them.
constexpr const char* kLanguageTags[] = {"en", "ru", "es", "de", "it",
                                         "zh", "ja", "ar", "ko", "fr"};
}  // namespace

void TranslateScript::Describe(Fields& f) {
  f.Value("englishText", englishText);
  f.Value("spanishText", spanishText);
  f.Value("russianText", russianText);
  f.Value("germanText", germanText);
  f.Value("italianText", italianText);
  f.Value("chineseText", chineseText);
  f.Value("japaneseText", japaneseText);
  f.Value("arabicText", arabicText);
  f.Value("koreanText", koreanText);
  f.Value("frenchText", frenchText);
  f.Handler("UpdateLanguage", &TranslateScript::UpdateLanguage);
}

void TranslateScript::Start() {
  label = gameObject().GetComponent<Text>();
  // The first application happens here rather than through the timer, so a widget created
  // mid-scene never shows its untranslated text for a frame.
  UpdateLanguage();
  InvokeRepeating(kPeriod, kPeriod, [this] { UpdateLanguage(); });
}

const std::string* TranslateScript::TextFor(int code) const {
  switch (code) {
    case kEnglish: return &englishText;
    case kRussian: return &russianText;
    case kSpanish: return &spanishText;
    case kGerman: return &germanText;
    case kItalian: return &italianText;
    case kChinese: return &chineseText;
    case kJapanese: return &japaneseText;
    case kArabic: return &arabicText;
    case kKorean: return &koreanText;
    case kFrench: return &frenchText;
    default: return nullptr;
  }
}

void TranslateScript::UpdateLanguage() {
  if (!label) return;
  const int code = engine().settings().GetInt(keys::kLanguage);
  if (const std::string* text = TextFor(code)) {
    label->SetText(*text);
    label->SetLanguage(kLanguageTags[code]);
  }
}

}  // namespace rb
