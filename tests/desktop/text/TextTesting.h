#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/text/TextLayouter.h"
#include "platform/log/Log.h"

namespace rb::test {

/// One layouter with the system's fonts for a whole test program: opening the CJK collection
/// once keeps the suites quick. Null when the fonts are not installed (the caller fails).
inline TextLayouter* SharedLayouter(std::string* problem = nullptr) {
  static CaptureSink sink;
  static Log log;
  static TextLayouter* layouter = [] {
    log.AddSink(&sink);
    auto* made = new TextLayouter();
    if (!made->Init(log)) {
      delete made;
      return static_cast<TextLayouter*>(nullptr);
    }
    return made;
  }();
  if (problem && !sink.Lines().empty()) *problem = sink.Lines().front().text;
  return layouter;
}

/// The quads drawing the character at byte offset `cluster`, in visual order.
inline std::vector<GlyphQuad> QuadsAt(const TextLayout& layout, std::uint32_t cluster) {
  std::vector<GlyphQuad> found;
  for (const GlyphQuad& q : layout.quads)
    if (q.cluster == cluster) found.push_back(q);
  return found;
}

/// Left edge of the first quad drawing the character at byte offset `cluster`.
inline float LeftOf(const TextLayout& layout, std::uint32_t cluster) {
  const auto quads = QuadsAt(layout, cluster);
  EXPECT_FALSE(quads.empty()) << "no glyph for byte " << cluster;
  return quads.empty() ? -1.0f : quads.front().x0;
}

/// Byte offset of the first occurrence of `piece` in `text`.
inline std::uint32_t ByteOf(const std::string& text, const std::string& piece) {
  const auto at = text.find(piece);
  EXPECT_NE(at, std::string::npos) << piece << " not in " << text;
  return static_cast<std::uint32_t>(at);
}

}  // namespace rb::test

#define RB_TEXT_LAYOUTER_OR_FAIL(var)                                  \
  std::string var##Problem;                                            \
  ::rb::TextLayouter* var = ::rb::test::SharedLayouter(&var##Problem); \
  ASSERT_NE(var, nullptr) << var##Problem
