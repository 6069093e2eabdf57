/*
 * Cuts text into runs that each use one font face, and picks the regional CJK face for a text.
 * SplitByFont works in passes over per-character arrays: letters get a face by script and
 * coverage, the remaining characters borrow one from their neighbours, and equal neighbours are
 * merged into runs. CjkFaceFor looks at the language tag first and at the text only when the tag
 * is not a CJK one; a face id like the one it returns is what SplitByFont takes as `cjkFace`.
 */
#include "desktop/text/FontFallback.h"

#include <hb.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "desktop/text/FontSet.h"

namespace rb {
namespace {

enum class CharClass { Neutral, Mark, Latin, Arabic, Cjk };

CharClass ClassOf(char32_t c) {
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_UNKNOWN: return CharClass::Neutral;
    case HB_SCRIPT_INHERITED: return CharClass::Mark;
    case HB_SCRIPT_ARABIC: return CharClass::Arabic;
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO: return CharClass::Cjk;
    // Scripts without a case of their own land here, Cyrillic and Greek included, so Latin means
    // "try FontSet::kLatin first" rather than the script itself.
    default: return CharClass::Latin;
  }
}

// The first face in `order` that has `c`, or -1.
int FirstCovering(const FontSet& fonts, char32_t c, std::initializer_list<int> order) {
  for (int face : order)
    if (fonts.Covers(face, c)) return face;
  return -1;
}

int Covering(const FontSet& fonts, char32_t c, CharClass cls, int cjkFace) {
  const int preferred = cls == CharClass::Arabic ? FontSet::kArabic
                        : cls == CharClass::Cjk  ? cjkFace
                                                 : FontSet::kLatin;
  // After the preferred face the others serve as fallbacks; a face listed twice only costs a
  // repeated lookup.
  return FirstCovering(fonts, c,
                       {preferred, FontSet::kLatin, FontSet::kArabic, cjkFace, FontSet::kCjkSc,
                        FontSet::kCjkTc, FontSet::kCjkJp, FontSet::kCjkKr});
}

}  // namespace

std::vector<FontRun> SplitByFont(std::u32string_view text, const FontSet& fonts, int cjkFace,
                                 std::vector<char32_t>* missing) {
  const std::size_t n = text.size();
  std::vector<int> faces(n, -1);
  std::vector<CharClass> classes(n);
  // Letters first: each takes the face of its script that has it.
  for (std::size_t i = 0; i < n; ++i) {
    classes[i] = ClassOf(text[i]);
    if (classes[i] != CharClass::Neutral && classes[i] != CharClass::Mark)
      faces[i] = Covering(fonts, text[i], classes[i], cjkFace);
  }
  // Then the rest joins the run before it (marks always try to), else the run after it.
  int next = -1;
  // Filled from the back: nextFace[i] is the face of the nearest later letter that got one.
  // Neutral characters and marks still hold -1 here, so they are passed over.
  std::vector<int> nextFace(n, -1);
  for (std::size_t i = n; i-- > 0;) {
    nextFace[i] = next;
    if (faces[i] >= 0) next = faces[i];
  }
  int previous = -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (faces[i] < 0 && (classes[i] == CharClass::Neutral || classes[i] == CharClass::Mark)) {
      const char32_t c = text[i];
      // A space between two runs stays with the one before, so a line's trailing space
      // measures in the font it follows.
      if (previous >= 0 && fonts.Covers(previous, c))
        faces[i] = previous;
      else if (nextFace[i] >= 0 && fonts.Covers(nextFace[i], c))
        faces[i] = nextFace[i];
      else
        faces[i] = Covering(fonts, c, CharClass::Latin, cjkFace);
    }
    // Reached when no face has the character, letters included. Afterwards no entry is left at -1,
    // so every code point ends up in a run.
    if (faces[i] < 0) {
      if (missing && !IsInvisibleCharacter(text[i]) &&
          std::find(missing->begin(), missing->end(), text[i]) == missing->end())
        missing->push_back(text[i]);
      faces[i] = previous >= 0 ? previous : FontSet::kLatin;
    }
    previous = faces[i];
  }
  // If the faces cover them, a Latin letter, a space and an ideograph give two runs: [0, 2) in the
  // Latin face and [2, 3) in the CJK face.
  std::vector<FontRun> runs;
  for (std::size_t i = 0; i < n; ++i) {
    if (!runs.empty() && runs.back().face == faces[i])
      runs.back().end = i + 1;
    else
      runs.push_back({i, i + 1, faces[i]});
  }
  return runs;
}

bool IsInvisibleCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

int CjkFaceFor(std::string_view language, std::u32string_view text) {
  std::string lang(language);
  std::transform(lang.begin(), lang.end(), lang.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Without a separator, find_first_of returns npos and substr keeps the whole string, so "ja" and
  // "ja-jp" both give "ja".
  const std::string primary = lang.substr(0, lang.find_first_of("-_"));
  if (primary == "ja") return FontSet::kCjkJp;
  if (primary == "ko") return FontSet::kCjkKr;
  if (primary == "zh") {
    // The tag is lower case by now, so "zh-Hant-HK" matches on "hant", while plain "zh" or "zh-CN"
    // matches nothing and falls to simplified.
    for (const char* traditional : {"hant", "-tw", "_tw", "-hk", "_hk", "-mo", "_mo"})
      if (lang.find(traditional) != std::string::npos) return FontSet::kCjkTc;
    return FontSet::kCjkSc;
  }
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  // The first kana or hangul decides; ideographs are skipped because they are shared between the
  // regions.
  for (char32_t c : text) {
    const hb_script_t script = hb_unicode_script(unicode, c);
    if (script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA) return FontSet::kCjkJp;
    if (script == HB_SCRIPT_HANGUL) return FontSet::kCjkKr;
  }
  return FontSet::kCjkSc;
}

}  // namespace rb
