#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rb {

/// Where a paragraph may wrap: entry i is true when a line may start at code point i. After
/// spaces (and a zero-width space), after a hyphen between letters, and between ideographs or
/// kana, except before closing punctuation and small kana or after opening punctuation (the
/// rule Japanese and Chinese typesetting keeps). Korean and Arabic wrap at spaces. Entry 0 is
/// always false.
std::vector<bool> BreakOpportunities(std::u32string_view text);

/// A line: code points [begin, end) of its paragraph.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const LineSpan&) const = default;
};

/// Code points [begin, end) of each line when `advances` (pixels per code point, summed along
/// the logical order) must stay within `maxWidth`: each line ends at the last opportunity that
/// fits, trailing spaces not counted; a word wider than a line is cut between characters
/// (never before a combining mark). An empty paragraph is one empty line.
std::vector<LineSpan> BreakLines(std::u32string_view text, const std::vector<float>& advances,
                                 float maxWidth);

/// True for the spaces that a line drops at its end.
bool IsCollapsibleSpace(char32_t c);

}  // namespace rb
