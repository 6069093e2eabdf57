/*
 * Lays out the texts found in the default scenes and prefabs and fails on any character that no
 * font can draw. EveryShownText parses each JSON file and Collect walks its tree, gathering plain
 * Text values and the translated fields with their languages. The test then runs each one through
 * the layouter, so newly added content is checked without touching this code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/text/TextTesting.h"
#include "support/CodePoints.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A TranslateScript's fields and the language each is written in.
constexpr std::pair<const char*, const char*> kTranslations[] = {
    {"englishText", "en"}, {"russianText", "ru"}, {"spanishText", "es"},  {"germanText", "de"},
    {"italianText", "it"}, {"chineseText", "zh"}, {"japaneseText", "ja"}, {"arabicText", "ar"},
    {"koreanText", "ko"},  {"frenchText", "fr"}};

// One string to check: where it was found, for the failure message, and its language, which is
// empty for a plain Text.
struct ShownText {
  std::string where;
  std::string text;
  std::string language;
};

// Depth-first walk: arrays and objects are entered, and anything else ends the branch. It does not
// depend on where in the document a component sits, only on its "type" value.
void Collect(const json& node, const std::string& file, std::vector<ShownText>& out) {
  if (node.is_array()) {
    for (const json& item : node) Collect(item, file, out);
    return;
  }
  if (!node.is_object()) return;
  const std::string type = node.value("type", "");
  if (type == "Text" && node.contains("text"))
    out.push_back({file + " Text", node["text"].get<std::string>(), ""});
  if (type == "TranslateScript") {
    for (const auto& [field, language] : kTranslations)
      if (node.contains(field))
        out.push_back({file + " " + field, node[field].get<std::string>(), language});
  }
  // Goes on into matched objects too, so components nested at any depth are found.
  for (const auto& [key, value] : node.items()) Collect(value, file, out);
}

std::vector<ShownText> EveryShownText() {
  std::vector<ShownText> texts;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(RB_DEFAULT_ASSETS_DIR) / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // With exceptions off, broken JSON gives a discarded value. That fails the expectation
      // below, and Collect then finds nothing in it, so the remaining files are still read.
      const json document = json::parse(in, nullptr, false);
      EXPECT_FALSE(document.is_discarded()) << entry.path();
      Collect(document, std::string(folder) + "/" + entry.path().filename().string(), texts);
    }
  }
  return texts;
}

// Every word a screen can show, in every language, has a glyph in some font: no boxes.
TEST(SceneTextsTest, EveryTextOfEveryScreenHasAllItsGlyphs) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const std::vector<ShownText> texts = EveryShownText();
  int translated = 0;
  for (const ShownText& shown : texts) {
    if (!shown.language.empty()) ++translated;
    TextRequest request;
    request.text = shown.text;
    request.language = shown.language;
    request.pixelSize = 30;
    request.maxWidth = 400;
    const TextLayout& layout = layouter->Layout(request);
    EXPECT_FALSE(layout.missingGlyph)
        << shown.where << ": \"" << shown.text << "\" lacks" << test::HexCodePoints(layout.missing);
    // Text of only spaces and newlines may rightly have no quads; other text must draw something.
    if (!shown.text.empty() && shown.text.find_first_not_of(" \n") != std::string::npos)
      EXPECT_FALSE(layout.quads.empty()) << shown.where << ": \"" << shown.text << "\"";
  }
  // Guards against passing on nothing: if the field names or the type changed, few or no
  // translations would be collected and the loop would still succeed. The floor is 200, ten
  // languages for twenty scripts.
  EXPECT_GE(translated, 10 * 20) << "the screens' translations were not found";
}

}  // namespace
}  // namespace rb
