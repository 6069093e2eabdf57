/*
 * Checks text layout from font lookup to placed glyph quads, using real fonts for Latin, Arabic
 * and Chinese, Japanese and Korean text. Most tests build a request, lay it out and look quads up
 * by cluster, the byte offset in the source text, which lets them compare reading order with
 * position on screen. The later tests cover the cache: Layout returns a reference, and equal
 * requests must give the same object for as long as they keep being asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "desktop/text/FontSet.h"
#include "desktop/text/TextLayouter.h"
#include "desktop/text/TextTesting.h"
#include "platform/log/Log.h"

namespace rb {
namespace {

using test::ByteOf;
using test::LeftOf;
using test::QuadsAt;

// Sets a pixel size of 32, which the width arithmetic in the tests relies on. A maxWidth of 0
// means lines end only at newlines.
TextRequest Request(std::string text, std::string language = "", float maxWidth = 0,
                    TextAnchor anchor = TextAnchor::UpperLeft) {
  TextRequest r;
  r.text = std::move(text);
  r.pixelSize = 32;
  r.maxWidth = maxWidth;
  r.anchor = anchor;
  r.language = std::move(language);
  return r;
}

// The right edge of the ink over all lines. With no quads it returns the very low starting value,
// so callers check first that there is something to measure.
float RightmostX1(const TextLayout& layout) {
  float right = -1e9f;
  for (const GlyphQuad& q : layout.quads) right = std::max(right, q.x1);
  return right;
}

TEST(TextLayouterTest, FindsEachRegionalFaceOfTheCjkCollectionByItsName) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const FontSet& fonts = layouter->fonts();
  // A set, because the four faces live in one collection file: if two names resolved to the same
  // index, the set would hold fewer than four.
  std::set<int> indices;
  for (int face : {FontSet::kCjkSc, FontSet::kCjkTc, FontSet::kCjkJp, FontSet::kCjkKr}) {
    ASSERT_TRUE(fonts.Has(face)) << fonts.Name(face);
    EXPECT_GE(fonts.CollectionIndex(face), 0);
    indices.insert(fonts.CollectionIndex(face));
  }
  EXPECT_EQ(indices.size(), 4u);
  EXPECT_TRUE(fonts.Has(FontSet::kLatin));
  EXPECT_TRUE(fonts.Has(FontSet::kArabic));
}

TEST(TextLayouterTest, MissingFontsAreNamedOneLineEachAndTextStillLaysOutAsMissing) {
  const auto empty = std::filesystem::temp_directory_path() / "rb-text-no-fonts";
  std::filesystem::create_directories(empty);
  Log log;
  CaptureSink sink;
  log.AddSink(&sink);
  TextLayouter layouter;
  EXPECT_FALSE(layouter.Init(log, empty.string()));
  // Three lines for three font files; the four regional CJK faces share one file and so one line.
  ASSERT_EQ(sink.Lines().size(), 3u);
  EXPECT_TRUE(sink.Contains("NotoSans-Regular.ttf not found under " + empty.string()));
  EXPECT_TRUE(sink.Contains("NotoSansArabic-Regular.ttf"));
  EXPECT_TRUE(sink.Contains("NotoSansCJK-Regular.ttc"));
  EXPECT_TRUE(sink.Contains("fonts-noto-cjk"));
  const TextLayout& layout = layouter.Layout(Request("abc"));
  EXPECT_TRUE(layout.missingGlyph);
  EXPECT_TRUE(layout.quads.empty());
}

TEST(TextLayouterTest, ArabicRunsRightToLeftFromTheRightEnd) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const TextLayout& layout = layouter->Layout(Request("مرحبا بالعالم", "ar"));
  ASSERT_FALSE(layout.missingGlyph);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_TRUE(layout.rightToLeft);
  // Byte 0 is the first letter read, which in Arabic must be the rightmost quad on the line.
  const auto first = QuadsAt(layout, 0);
  ASSERT_FALSE(first.empty());
  EXPECT_NEAR(first.front().x1, RightmostX1(layout), 0.5f);
  for (const GlyphQuad& q : layout.quads)
    if (q.cluster != 0) {
      EXPECT_LT(q.x0, first.front().x0) << "byte " << q.cluster;
    }
}

TEST(TextLayouterTest, ArabicLettersJoinIntoTheirPositionalForms) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  // This reference is still read after the next Layout call, so a layout must stay in place while
  // another request is handled.
  const TextLayout& alone = layouter->Layout(Request("ب", "ar"));
  const TextLayout& three = layouter->Layout(Request("ببب", "ar"));
  ASSERT_EQ(alone.quads.size(), 1u);
  ASSERT_EQ(three.quads.size(), 3u);
  // The lone letter gives the isolated form and the three joined ones add initial, medial and
  // final. Without joining, all four quads would share one glyph and the set would hold 1.
  std::set<unsigned> forms{alone.quads[0].glyph};
  for (const GlyphQuad& q : three.quads) forms.insert(q.glyph);
  EXPECT_EQ(forms.size(), 4u) << "isolated, initial, medial and final forms";
}

// A number inside Arabic reads left to right and, coming after the word, sits left of it. The
// dollar sign after it is, by the bidirectional algorithm, a neutral after Arabic digits: it
// reads after the number, right to left, so it shows at the number's left.
TEST(TextLayouterTest, DigitsInsideArabicStayLeftToRight) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  for (const std::string number : {"1000$", "١٠٠٠"}) {
    const std::string text = "السعر " + number;
    const TextLayout& layout = layouter->Layout(Request(text, "ar"));
    ASSERT_FALSE(layout.missingGlyph) << text;
    const std::uint32_t at = ByteOf(text, number);
    std::vector<float> xs;
    // The digits stop before the dollar sign, which is checked separately because it shows on
    // their other side.
    const std::size_t digitsEnd =
        text.find('$') == std::string::npos ? text.size() : text.find('$');
    for (std::uint32_t b = at; b < digitsEnd;) {
      xs.push_back(LeftOf(layout, b));
      // Steps one character at a time: ASCII digits take one byte in UTF-8, Arabic-Indic digits
      // two. The word and space before the number take 11 bytes, so the digits start at 11, 12,
      // 13, 14 in the first text and at 11, 13, 15, 17 in the second.
      b += (static_cast<unsigned char>(text[b]) < 0x80) ? 1 : 2;
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << text;
    EXPECT_LT(xs.back(), LeftOf(layout, 0)) << "the number is left of the word before it";
    if (digitsEnd < text.size()) {
      EXPECT_LT(LeftOf(layout, digitsEnd), xs.front());
    }
  }
}

// Each paragraph aligns by its own direction: a left-aligned label in Arabic hugs the right.
TEST(TextLayouterTest, RightToLeftParagraphsMirrorTheirAlignment) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  struct Case {
    TextAnchor asked;
    TextAnchor arabic;
  } cases[] = {{TextAnchor::UpperLeft, TextAnchor::UpperRight},
               {TextAnchor::MiddleRight, TextAnchor::MiddleLeft},
               {TextAnchor::LowerCenter, TextAnchor::LowerCenter}};
  for (const Case& c : cases) {
    const TextLayout& latin = layouter->Layout(Request("Hi\nHello there", "en", 0, c.asked));
    // Two paragraphs of unequal length: the longer sets the layout's width, and only the shorter
    // has room left to show its alignment.
    const TextLayout& arabic =
        layouter->Layout(Request("مرحبا\nمرحبا بالعالم الكبير", "ar", 0, c.asked));
    EXPECT_EQ(latin.anchor, c.asked);
    EXPECT_EQ(arabic.anchor, c.arabic);
    ASSERT_EQ(arabic.lines.size(), 2u);
    const TextLine& shortLine = arabic.lines[0];
    const float room = arabic.width - shortLine.width;
    // With 120 pixels of room the short line starts at 0, 120 or 60 for left, right or centre. The
    // expectation follows the mirrored anchor, not the one asked for.
    const float expected = HorizontalOf(c.arabic) == TextHAlign::Left    ? 0
                           : HorizontalOf(c.arabic) == TextHAlign::Right ? room
                                                                         : room / 2;
    EXPECT_NEAR(shortLine.x, expected, 1.0f);
  }
}

TEST(TextLayouterTest, LatinWrapsAtSpacesWithinTheWidth) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  // Measures the phrase unwrapped, so the wrap width below fits whatever advances the font has.
  // The extra pixel there absorbs rounding.
  const float fits = layouter->Layout(Request("one two")).width;
  const std::string text = "one two three four";
  const TextLayout& layout = layouter->Layout(Request(text, "en", fits + 1));
  ASSERT_GE(layout.lines.size(), 2u);
  EXPECT_EQ(text.substr(layout.lines[0].textBegin, 7), "one two");
  EXPECT_EQ(layout.lines[1].textBegin, ByteOf(text, "three"));
  // The space before "three" would not fit in the one spare pixel, so it must not count toward the
  // line's width.
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, fits + 1);
  EXPECT_FLOAT_EQ(layout.height, layout.lines.size() * layout.lineHeight);
  EXPECT_LT(layout.lines[0].baseline, layout.lines[1].baseline);
}

TEST(TextLayouterTest, AWordWiderThanTheLineIsCutBetweenLetters) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  // There is no space to break at, so keeping within 60 pixels is possible only by cutting inside
  // the word.
  const TextLayout& layout = layouter->Layout(Request("Aaaaaaaaaaaaaaaaaaaaaaaa", "en", 60));
  EXPECT_GE(layout.lines.size(), 3u);
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 60.0f);
}

TEST(TextLayouterTest, JapaneseWrapsBetweenCharactersButNeverBeforeClosingMarks) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const std::string text = "捕虜を救出せよ！捕虜を救出せよ！捕虜を救出せよ！";
  // Full-width characters are 32 pixels wide here and each sentence has eight, the mark last. At
  // 7.2 characters, seven fit and a plain cut would fall right before the mark, so the line must
  // end one character earlier. At 8.5 the mark still fits on its line.
  for (float width : {32.0f * 3.5f, 32.0f * 7.2f, 32.0f * 8.5f}) {
    const TextLayout& layout = layouter->Layout(Request(text, "ja", width));
    ASSERT_GE(layout.lines.size(), 2u) << width;
    for (const TextLine& line : layout.lines) {
      EXPECT_LE(line.width, width);
      // The full-width mark is three bytes in UTF-8, hence the length compared.
      EXPECT_NE(text.substr(line.textBegin, 3), "！") << "a line starts with a closing mark";
    }
  }
}

// Lines are cut in reading order and only then reordered: the first line keeps the first words
// and the paragraph's direction holds on a line of Latin words, where the closing "!" then
// reads last, at the left, and the line hugs the right.
TEST(TextLayouterTest, ArabicWrapsBeforeReordering) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  // The wider of the two phrases: either one fits on a line alone, but both together do not, which
  // forces the break between them.
  const float fits = std::max(layouter->Layout(Request("مرحبا بكم", "ar")).width,
                              layouter->Layout(Request("Rescue Brawl!", "ar")).width);
  const std::string text = "مرحبا بكم Rescue Brawl!";
  const TextLayout& layout = layouter->Layout(Request(text, "ar", fits + 2));
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].textBegin, 0u);
  EXPECT_EQ(layout.lines[1].textBegin, ByteOf(text, "Rescue"));
  for (const TextLine& line : layout.lines) {
    EXPECT_TRUE(line.rightToLeft);
    // A line's quads are contiguous in the list, and their clusters stay inside the line's
    // half-open byte range even though reordering has moved them about.
    for (int i = line.firstQuad; i < line.firstQuad + line.quadCount; ++i) {
      EXPECT_GE(layout.quads[i].cluster, line.textBegin);
      EXPECT_LT(layout.quads[i].cluster, line.textEnd);
    }
  }
  // The Latin words keep their left-to-right order, while the mark after them takes the
  // paragraph's direction and lands to their left.
  EXPECT_LT(LeftOf(layout, ByteOf(text, "Rescue")), LeftOf(layout, ByteOf(text, "Brawl")));
  EXPECT_LT(LeftOf(layout, ByteOf(text, "!")), LeftOf(layout, ByteOf(text, "Rescue")));
  EXPECT_NEAR(layout.lines[1].x + layout.lines[1].width, layout.width, 1.0f);
}

// The same ideograph has a regional shape: the face follows the text's language.
TEST(TextLayouterTest, SharedIdeographsTakeTheFaceOfTheLanguage) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  // The text is a single ideograph with no kana or Hangul to hint at a region, so the language
  // alone decides. An empty language and Arabic both fall back to the Simplified Chinese face.
  struct Case {
    const char* language;
    int face;
  } cases[] = {{"ja", FontSet::kCjkJp},    {"zh", FontSet::kCjkSc}, {"", FontSet::kCjkSc},
               {"zh-TW", FontSet::kCjkTc}, {"ko", FontSet::kCjkKr}, {"ar", FontSet::kCjkSc}};
  for (const Case& c : cases) {
    const TextLayout& layout = layouter->Layout(Request("直", c.language));
    ASSERT_EQ(layout.quads.size(), 1u) << c.language;
    EXPECT_EQ(layout.quads[0].face, c.face) << c.language;
  }
  // And the two faces really draw it differently.
  auto ink = [&](const GlyphQuad& q) {
    const auto& page = layouter->atlas().pages()[q.page];
    std::vector<std::uint8_t> pixels;
    for (int y = q.v0; y < q.v1; ++y)
      pixels.insert(pixels.end(), page.pixels.begin() + y * page.size + q.u0,
                    page.pixels.begin() + y * page.size + q.u1);
    return pixels;
  };
  EXPECT_NE(ink(layouter->Layout(Request("直", "ja")).quads[0]),
            ink(layouter->Layout(Request("直", "zh")).quads[0]));
}

// The language buttons show every script at once: fonts follow what each character is.
TEST(TextLayouterTest, EachRunTakesAFaceThatCoversIt) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const std::string text = "English Русский 中文 日本語 العربية 한국어";
  for (const char* language : {"", "en", "ar", "ja"}) {
    const TextLayout& layout = layouter->Layout(Request(text, language));
    EXPECT_FALSE(layout.missingGlyph) << language;
    EXPECT_EQ(QuadsAt(layout, ByteOf(text, "E"))[0].face, FontSet::kLatin);
    // This is the Cyrillic letter, not the Latin P it resembles: Cyrillic comes from the same face
    // as Latin.
    EXPECT_EQ(QuadsAt(layout, ByteOf(text, "Р"))[0].face, FontSet::kLatin);
    // Accepts any face numbered from kCjkSc up, because which regional face is chosen may differ
    // with the language in this loop.
    EXPECT_GE(QuadsAt(layout, ByteOf(text, "中"))[0].face, FontSet::kCjkSc);
    EXPECT_EQ(QuadsAt(layout, ByteOf(text, "ا"))[0].face, FontSet::kArabic);
  }
}

TEST(TextLayouterTest, KanaOrHangulPicksTheRegionWhenNoLanguageIsGiven) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const std::string japanese = "直す";
  const std::string korean = "直 한국";
  // The ideograph comes before the kana, so the choice of region has to look at the text beyond
  // the character being placed.
  EXPECT_EQ(layouter->Layout(Request(japanese)).quads[0].face, FontSet::kCjkJp);
  EXPECT_EQ(QuadsAt(layouter->Layout(Request(korean)), 0)[0].face, FontSet::kCjkKr);
}

TEST(TextLayouterTest, CharactersNoFontHasAreReported) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const TextLayout& layout = layouter->Layout(Request("a\uE000b\uE000"));
  EXPECT_TRUE(layout.missingGlyph);
  // The character occurs twice in the text but is listed once.
  EXPECT_EQ(layout.missing, std::vector<char32_t>{U'\uE000'});
  // A tab and a zero-width space draw nothing, so a font without them is no reason to report a
  // missing glyph.
  EXPECT_FALSE(layouter->Layout(Request("a\tb\u200Bc")).missingGlyph) << "invisible characters";
}

TEST(TextLayouterTest, EmptyTextHasNoLinesAndNoSize) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const TextLayout& layout = layouter->Layout(Request(""));
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_EQ(layout.width, 0);
  EXPECT_EQ(layout.height, 0);
  EXPECT_FALSE(layout.missingGlyph);
  // The empty paragraph between the two newlines keeps a line of its own.
  EXPECT_EQ(layouter->Layout(Request("a\n\nb")).lines.size(), 3u) << "blank lines count";
}

TEST(TextLayouterTest, TheSameRequestGivesTheSameLayoutWithoutShapingAgain) {
  RB_TEXT_LAYOUTER_OR_FAIL(layouter);
  const TextLayout& first = layouter->Layout(Request("Money: 70", "en", 200));
  const std::size_t shaped = layouter->ShapedLayouts();
  // Addresses are compared because equal contents would not show whether the cache was used; the
  // shaping count confirms that no work was repeated.
  EXPECT_EQ(&layouter->Layout(Request("Money: 70", "en", 200)), &first);
  EXPECT_EQ(layouter->ShapedLayouts(), shaped);
  // Each variant changes one thing: the text, the language or the width. With the larger pixel
  // size below that makes four new layouts, the count checked at the end.
  for (TextRequest changed : {Request("Money: 71", "en", 200), Request("Money: 70", "ja", 200),
                              Request("Money: 70", "en", 300)}) {
    EXPECT_NE(&layouter->Layout(changed), &first);
  }
  TextRequest bigger = Request("Money: 70", "en", 200);
  bigger.pixelSize = 40;
  EXPECT_NE(&layouter->Layout(bigger), &first);
  EXPECT_EQ(layouter->ShapedLayouts(), shaped + 4);
}

// A timer makes a new text every second; what is no longer asked for is let go, what is still
// asked for stays the same object.
TEST(TextLayouterTest, TextsNoLongerAskedForAreDropped) {
  TextLayouter layouter;
  Log log;
  ASSERT_TRUE(layouter.Init(log));
  const TextLayout& kept = layouter.Layout(Request("Pause"));
  const TextLayout* keptAddress = &kept;
  // Enough different texts to fill three generations, so old entries must be dropped along the
  // way. Asking for "Pause" again every 500 rounds keeps it in use, and its address must not
  // change when the cache turns over.
  for (std::size_t i = 0; i < 3 * TextLayouter::kCacheGeneration; ++i) {
    layouter.Layout(Request(std::to_string(i)));
    if (i % 500 == 0) {
      EXPECT_EQ(&layouter.Layout(Request("Pause")), keptAddress);
    }
  }
  // At most two generations are held at once, which bounds the cache however many texts pass
  // through.
  EXPECT_LE(layouter.CachedLayouts(), 2 * TextLayouter::kCacheGeneration);
  const std::size_t shaped = layouter.ShapedLayouts();
  // "0" was asked for only in the first round, so by now it must be gone and cost one new shaping.
  layouter.Layout(Request("0"));
  EXPECT_EQ(layouter.ShapedLayouts(), shaped + 1) << "an old timer text was shaped again";
}

}  // namespace
}  // namespace rb
