/*
 * Shows mean frame timings and draw calls over the most recent frames as text lines on a panel at
 * the top left of the safe area. Add stores samples in a ring, and Lines averages what the ring
 * holds. PrepareTexts and Draw both build their strings from Lines, so a sample added between them
 * can change the digits from those already laid out. As in the other drawers, a null batch means
 * layout only.
 */
#include "desktop/ui/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>

#include "desktop/text/TextRenderer.h"
#include "desktop/ui/UiText.h"

namespace rb {

namespace {

constexpr Color kPanel{0, 0, 0, 0.6f};
constexpr Color kInk{0.85f, 1.0f, 0.85f, 1};
// Sizes in canvas units.
constexpr float kLineUnits = 22;
constexpr float kTextUnits = 18;
constexpr float kPanelWidthUnits = 360;
constexpr float kMarginUnits = 8;

std::string Milliseconds(const char* label, double seconds) {
  char buffer[64];
  // Takes seconds: 0.01667 labelled "frame" gives "frame 16.67 ms". A text too long for the buffer
  // is cut short, not written past its end.
  std::snprintf(buffer, sizeof buffer, "%s %.2f ms", label, seconds * 1000.0);
  return buffer;
}

}  // namespace

void FrameTimeOverlay::Add(const FrameTimings& timings, int worldDrawCalls, int uiDrawCalls) {
  // Once the ring is full, the slot at m_next holds the oldest sample, and that is the one
  // overwritten.
  m_samples[static_cast<std::size_t>(m_next)] = Sample{timings, worldDrawCalls, uiDrawCalls};
  m_next = (m_next + 1) % kFrames;
  m_count = std::min(m_count + 1, kFrames);
}

std::vector<std::string> FrameTimeOverlay::Lines() const {
  Sample mean;
  double world = 0, ui = 0;
  // The slots fill from 0, so the first m_count are the valid ones; their age does not matter to a
  // mean.
  for (int i = 0; i < m_count; ++i) {
    const Sample& s = m_samples[static_cast<std::size_t>(i)];
    mean.timings.frame += s.timings.frame;
    mean.timings.physics += s.timings.physics;
    mean.timings.agents += s.timings.agents;
    mean.timings.draw += s.timings.draw;
    world += s.worldCalls;
    ui += s.uiCalls;
  }
  // At least 1, so that there is no division by zero before the first sample.
  const double n = std::max(m_count, 1);
  // Each mean is rounded before they are added, so the total agrees with the parts shown: 10.5 and
  // 3.5 print as 15 (11 and 4).
  const long long worldCalls = std::llround(world / n), uiCalls = std::llround(ui / n);
  return {Milliseconds("frame", mean.timings.frame / n),
          Milliseconds("physics", mean.timings.physics / n),
          Milliseconds("navigation", mean.timings.agents / n),
          Milliseconds("draw", mean.timings.draw / n),
          "draw calls " + std::to_string(worldCalls + uiCalls) + " (world " +
              std::to_string(worldCalls) + ", interface " + std::to_string(uiCalls) + ")"};
}

void FrameTimeOverlay::PrepareTexts(TextRenderer& text, const PixelRect& safeArea, float scale) {
  Texts(text, safeArea, scale, nullptr);
}

void FrameTimeOverlay::Draw(TextRenderer& text, const PixelRect& safeArea, float scale,
                            QuadBatch& batch) {
  const std::vector<std::string> lines = Lines();
  const float margin = kMarginUnits * scale;
  // The height follows the number of lines: five lines of 22 units plus two margins of 8 make 126
  // units, or 252 pixels at scale 2.
  batch.AddRect({safeArea.x + margin, safeArea.y + margin, kPanelWidthUnits * scale,
                 (kLineUnits * static_cast<float>(lines.size()) + 2 * kMarginUnits) * scale},
                kPanel);
  Texts(text, safeArea, scale, &batch);
}

void FrameTimeOverlay::Texts(TextRenderer& text, const PixelRect& safeArea, float scale,
                             QuadBatch* batch) {
  const std::vector<std::string> lines = Lines();
  const float margin = kMarginUnits * scale;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Two margins in from the safe area, one to the panel and one inside it, which leaves 344 of
    // the panel's 360 units for text.
    const PixelRect box{safeArea.x + 2 * margin,
                        safeArea.y + 2 * margin + kLineUnits * scale * static_cast<float>(i),
                        (kPanelWidthUnits - 2 * kMarginUnits) * scale, kLineUnits * scale};
    TextRequest request;
    request.text = lines[i];
    request.pixelSize = kTextUnits * scale;
    request.anchor = TextAnchor::MiddleLeft;
    // A line too wide for the panel may shrink to half size, 9 units, and does not wrap.
    const TextLayout& layout = FitText(text, request, box, request.pixelSize / 2, false);
    TextStyle style;
    style.colour = kInk;
    if (batch) AddText(*batch, text, layout, box, style);
  }
}

}  // namespace rb
