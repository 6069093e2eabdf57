#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rb {

class Text;

/// Holds one text widget's wording in the ten interface languages and keeps the widget on
/// the saved "Language" code: at start, then every 3 seconds of game time. The menu's language
/// buttons only write the code, so a change shows within one period.
class TranslateScript : public Component {
 public:
  /// Seconds of game time between two applications of the saved language.
  static constexpr double kPeriod = 3;

  /// The Text on the same object; taken at Start.
  Text* label = nullptr;
  // Declared in this order for scene files; the language codes run English 0, Russian 1,
  // Spanish 2, German 3, Italian 4, Chinese 5, Japanese 6, Arabic 7, Korean 8, French 9.
  std::string englishText;
  std::string spanishText;
  std::string russianText;
  std::string germanText;
  std::string italianText;
  std::string chineseText;
  std::string japaneseText;
  std::string arabicText;
  std::string koreanText;
  std::string frenchText;

  void Describe(Fields& f) override;
  void Start() override;
  /// Puts the text of the saved language into `label`; an unknown code leaves it as it is.
  /// An empty text is shown empty, never replaced by another language.
  void UpdateLanguage();

  /// The text for a language code, or nullptr for a code outside 0..9.
  const std::string* TextFor(int code) const;
};

}  // namespace rb
