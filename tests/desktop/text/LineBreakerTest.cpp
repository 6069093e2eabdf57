#include <gtest/gtest.h>

#include <string>

#include "desktop/text/LineBreaker.h"
#include "desktop/text/Utf8Text.h"

namespace rb {
namespace {

// The opportunities of `text` drawn under it: '|' where a line may start.
std::string Marks(std::u32string_view text) {
  const std::vector<bool> can = BreakOpportunities(text);
  std::string out;
  for (bool b : can) out += b ? '|' : '.';
  return out;
}

TEST(LineBreakerTest, OpportunitiesFollowEachScriptsHabit) {
  struct Case {
    std::u32string text;
    std::string marks;
  } cases[] = {
      {U"one two", "....|.."},
      {U"a  b", "...|"},               // after the last of several spaces
      {U"well-known", ".....|...."},   // after a hyphen between letters
      {U"-5 x", "...|"},               // a minus sign is no hyphen
      {U"a\u00A0b c", "....|"},        // no-break space holds
      {U"日本語", ".||"},              // between ideographs
      {U"救出せよ！", ".|||."},        // never before a closing mark
      {U"「捕虜」を", "..|.|"},        // nor after an opening one
      {U"포로를 구출", "....|."},      // Korean at spaces only
      {U"حرّر الأسرى", ".....|....."},  // the shadda stays with its letter
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Marks(cases[i].text), cases[i].marks) << "case " << i;
}

TEST(LineBreakerTest, LinesEndAtTheLastOpportunityThatFits) {
  const std::u32string text = U"aa bb cc";
  const std::vector<float> advances(text.size(), 10.0f);
  EXPECT_EQ(BreakLines(text, advances, 55), (std::vector<LineSpan>{{0, 6}, {6, 8}}));
  // Trailing spaces hang: "aa " fits in 20 because its space does not count.
  EXPECT_EQ(BreakLines(text, advances, 20), (std::vector<LineSpan>{{0, 3}, {3, 6}, {6, 8}}));
  EXPECT_EQ(BreakLines(text, advances, 0), (std::vector<LineSpan>{{0, 8}})) << "no wrapping";
  EXPECT_EQ(BreakLines(U"", {}, 10), (std::vector<LineSpan>{{0, 0}}));
}

TEST(LineBreakerTest, AnOverlongWordIsCutButNeverBeforeAMark) {
  const std::u32string word = U"abcdef";
  EXPECT_EQ(BreakLines(word, std::vector<float>(6, 10.0f), 25),
            (std::vector<LineSpan>{{0, 2}, {2, 4}, {4, 6}}));
  const std::u32string marked = U"ab\u0301cd";  // b with a combining acute
  EXPECT_EQ(BreakLines(marked, {10, 10, 6, 10, 10}, 25),
            (std::vector<LineSpan>{{0, 1}, {1, 3}, {3, 5}}));
}

TEST(LineBreakerTest, Utf8DecodingKeepsByteOffsetsAndReplacesBrokenBytes) {
  const Utf8Text text = Utf8Text::Decode("a\xD8\xA8\xE7\x9B\xB4\xFF\xF0\x9F\x98\x80");
  EXPECT_EQ(text.chars, (std::u32string{U'a', U'\u0628', U'\u76F4', U'\uFFFD', U'\U0001F600'}));
  EXPECT_EQ(text.offsets, (std::vector<std::uint32_t>{0, 1, 3, 6, 7, 11}));
  EXPECT_EQ(Utf8Text::Decode("\xC0\xAF").chars, U"\uFFFD\uFFFD") << "overlong form";
}

}  // namespace
}  // namespace rb
