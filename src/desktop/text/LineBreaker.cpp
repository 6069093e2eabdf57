/*
 * Decides where text may wrap and cuts it into lines no wider than a limit. BreakOpportunities
 * flags each index at which a new line may start, using the character before and the one there;
 * BreakLines then fills lines greedily, going back to the last flagged index when one overflows.
 * The spans follow each other without gaps, trailing spaces included.
 */
#include "desktop/text/LineBreaker.h"

#include <hb.h>

namespace rb {
namespace {

// Hangul is left out, so Korean wraps at its spaces rather than between any two syllables.
bool IsIdeographic(char32_t c) {
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO: return true;
    default:
      // Fullwidth forms and CJK punctuation are Common but set like ideographs.
      return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) ||
             (c >= 0x30FB && c <= 0x30FC);
  }
}

// Never at a line's start.
bool IsCloser(char32_t c) {
  static constexpr std::u32string_view kClosers =
      U"、。，．・：；？！ー）」』】〕〉》｝］〙〗〟’”%)]}!?,.:;"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々ゝゞヽヾ";
  return kClosers.find(c) != std::u32string_view::npos;
}

// Never at a line's end.
bool IsOpener(char32_t c) {
  static constexpr std::u32string_view kOpeners = U"（「『【〔〈《｛［〘〖〝‘“([{¿¡";
  return kOpeners.find(c) != std::u32string_view::npos;
}

bool IsMark(char32_t c) {
  return hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
             HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         hb_unicode_script(hb_unicode_funcs_get_default(), c) == HB_SCRIPT_INHERITED;
}

bool IsLetter(char32_t c) {
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  // Relies on HarfBuzz numbering its letter categories in a row: lowercase, modifier, other,
  // titlecase, uppercase.
  return category >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER &&
         category <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

}  // namespace

bool IsCollapsibleSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

std::vector<bool> BreakOpportunities(std::u32string_view text) {
  std::vector<bool> can(text.size(), false);
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char32_t before = text[i - 1];
    const char32_t here = text[i];
    // A space never starts a line, so in a run of spaces only the index after the last one is a
    // break. U+00A0 forbids a break on both sides.
    if (IsCollapsibleSpace(here) || IsMark(here) || here == U'\u00A0' || before == U'\u00A0')
      continue;
    if (IsCollapsibleSpace(before) || before == U'\u200B') {
      // A hyphen breaks only between letters: "well-known" may wrap after it, "3-4" and "-x" may
      // not.
      can[i] = true;
    } else if (before == U'-' && i >= 2 && IsLetter(text[i - 2]) && IsLetter(here)) {
      can[i] = true;
    } else if ((IsIdeographic(before) || IsIdeographic(here)) && !IsCloser(here) &&
               !IsOpener(before)) {
      can[i] = true;
    }
  }
  return can;
}

// `advances` needs one entry per code point of `text`. Empty text still yields one empty line, and
// a limit of zero or less turns wrapping off.
std::vector<LineSpan> BreakLines(std::u32string_view text, const std::vector<float>& advances,
                                 float maxWidth) {
  const std::size_t n = text.size();
  std::vector<LineSpan> lines;
  if (n == 0) return {{0, 0}};
  if (maxWidth <= 0) return {{0, n}};
  const std::vector<bool> can = BreakOpportunities(text);
  std::size_t start = 0;
  while (start < n) {
    float width = 0;
    std::size_t lastOpportunity = start;
    std::size_t end = n;
    for (std::size_t i = start; i < n; ++i) {
      // Noted before the width test, so the break can fall on the very character that overflows.
      // With advances of 10 and a limit of 35, "aa bb" overflows at index 3 and splits into [0, 3)
      // and [3, 5).
      if (i > start && can[i]) lastOpportunity = i;
      width += advances[i];
      // Trailing spaces hang past the edge, so only ink can push a line over.
      if (!IsCollapsibleSpace(text[i]) && width > maxWidth && i > start) {
        // A word too long for the line is cut where it overflows, then moved back so a mark stays
        // with its base. Each line keeps at least one code point, so the outer loop always
        // advances.
        end = lastOpportunity > start ? lastOpportunity : i;
        while (end > start + 1 && IsMark(text[end])) --end;
        break;
      }
    }
    lines.push_back({start, end});
    start = end;
  }
  return lines;
}

}  // namespace rb
