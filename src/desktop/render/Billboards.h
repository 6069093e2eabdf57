#pragma once

#include <vector>

#include "desktop/render/ClipSpace.h"
#include "platform/math/Math.h"

namespace rb {

class Scene;

/// Camera-facing quads of a frame: the bars of world-space canvases (enemies' health) and
/// the sparks of running particle bursts. Colours are what the player sees (display space,
/// not linear), so they reach the screen unchanged. GL-free; the renderer uploads the lot
/// and draws the alpha quads, then the additive ones.
struct BillboardList {
  /// position xyz | uv | colour rgba | roundness (1: a soft disc, 0: a solid rectangle).
  static constexpr int kFloatsPerVertex = 10;

  /// Four vertices a quad, corners in the order (-,-) (+,-) (+,+) (-,+).
  std::vector<float> vertices;
  /// The first `alphaQuads` quads blend over the scene (bars, back to front); the next
  /// `additiveQuads` add their light to it (sparks).
  int alphaQuads = 0;
  int additiveQuads = 0;

  int QuadCount() const { return alphaQuads + additiveQuads; }
};

/// Size of a world canvas image without a RectTransform, metres (width, height): a bar that
/// reads at fighting distance over a character's head.
inline constexpr Vec2 kDefaultWorldBarSize{1.0f, 0.12f};

/// Builds the quads for the camera at `camera` at game time `time` (seconds). A world canvas
/// image is a bar: a dark backing the full size, then the image's colour over `fillAmount`
/// of it (left to right; bottom to top for "Vertical"). Its size is the RectTransform's
/// sizeDelta in metres, or kDefaultWorldBarSize, times the image object's scale, centred on
/// the image object (moved by anchoredPosition in the bar's plane).
void BuildBillboards(const Scene& scene, const ViewPose& camera, double time, BillboardList& out);

}  // namespace rb
