#pragma once

#include <array>
#include <string>
#include <vector>

#include "desktop/ui/QuadBatch.h"
#include "platform/core/Engine.h"

namespace rb {

class TextRenderer;

/// The F3 overlay: where the frame's time went (the engine's frame, physics, navigation and
/// drawing phases) and how many draw calls the world and the interface took, averaged over
/// the last kFrames frames so the figures can be read. Drawn in the top-left corner with the
/// interface's own quads and text.
class FrameTimeOverlay {
 public:
  static constexpr int kFrames = 30;

  /// Takes one frame's figures (milliseconds come from the engine's seconds).
  void Add(const FrameTimings& timings, int worldDrawCalls, int uiDrawCalls);
  /// The lines shown: "frame 2.41 ms", "physics ...", "navigation ...", "draw ...",
  /// "draw calls 37 (world 34, interface 3)".
  std::vector<std::string> Lines() const;

  /// Lays out the lines (see CanvasDrawer::PrepareTexts); `scale` is pixels per canvas unit.
  void PrepareTexts(TextRenderer& text, const PixelRect& safeArea, float scale);
  void Draw(TextRenderer& text, const PixelRect& safeArea, float scale, QuadBatch& batch);

 private:
  struct Sample {
    FrameTimings timings;
    int worldCalls = 0;
    int uiCalls = 0;
  };
  void Texts(TextRenderer& text, const PixelRect& safeArea, float scale, QuadBatch* batch);

  std::array<Sample, kFrames> m_samples{};
  int m_count = 0;
  int m_next = 0;
};

}  // namespace rb
