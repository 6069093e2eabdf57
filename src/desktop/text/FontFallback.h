#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rb {

class FontSet;

/// A stretch of code points [begin, end) drawn with one face of FontSet.
struct FontRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  int face = 0;
  bool operator==(const FontRun&) const = default;
};

/// Picks a face for every character by what the faces cover, never by the interface
/// language: Latin and Cyrillic letters take Noto Sans, Arabic letters Noto Sans Arabic,
/// ideographs, kana and hangul the CJK face `cjkFace`. Spaces, digits, punctuation and marks
/// stay with the run around them when its face has them, so "1000$" inside Arabic or "!"
/// after kana does not split a run. A character no face covers is added to `missing` (when
/// given) and drawn with the run's face (its missing-glyph box).
std::vector<FontRun> SplitByFont(std::u32string_view text, const FontSet& fonts, int cjkFace,
                                 std::vector<char32_t>* missing = nullptr);

/// Characters drawn as nothing that no font needs to have: controls, zero-width spaces and
/// joiners, direction marks, variation selectors.
bool IsInvisibleCharacter(char32_t c);

/// The regional CJK face for ideographs: a language hint of Japanese, Korean or traditional
/// Chinese ("zh-TW", "zh-Hant", "zh-HK") takes that region; without a CJK hint, kana in the
/// text means Japanese and hangul Korean; otherwise simplified Chinese.
int CjkFaceFor(std::string_view language, std::u32string_view text);

}  // namespace rb
