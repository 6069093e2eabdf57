#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEnums.h"

namespace rb {

/// Marks the root of a UI tree. A screen canvas overlays the view; a world canvas sits in
/// the scene like any object (health bars over heads).
///
/// A screen canvas is authored in canvas units for `referenceResolution` and scaled to the
/// screen (its safe area, see UiScreen) by one factor s, by `screenMatchMode`:
///   "Expand" (default)    s = min(safeWidth / refWidth, safeHeight / refHeight): the whole
///                         reference area is always on screen, so a window authored inside
///                         1600 x 900 is never clipped, from 4:3 to 21:9 and 800 x 450 to 4K;
///                         the canvas grows along the screen's longer side, where edge-
///                         anchored parts (HUD corners, control sets) move out.
///   "Shrink"              s = max(...): the reference area always covers the screen.
///   "MatchWidthOrHeight"  s = exp((1 - m) * ln(safeWidth / refWidth) + m * ln(safeHeight /
///                         refHeight)), m = matchWidthOrHeight: 0 follows the width, 1 the
///                         height, between blends in log space (wide and tall screens weigh
///                         alike). At m = 0.5 a 16:9 window stays whole only if it is at most
///                         1385 x 785 units (4:3 cuts the width, 21:9 the height).
/// The canvas then spans safeSize / s units.
///
/// A world canvas measures in metres: its children's RectTransform sizes are metres (an
/// object without one is a kDefaultWorldBarSize bar, see desktop/render/Billboards.h).
/// Canvases nested inside another canvas are laid out as plain children of the outer one.
class Canvas : public Component {
 public:
  /// Overlay on the view, in canvas units scaled to pixels.
  static constexpr std::string_view kScreen = "screen";
  /// Placed in the scene, in metres.
  static constexpr std::string_view kWorld = "world";

  /// kScreen or kWorld; anything else is reported at Awake and drawn as a screen canvas.
  std::string renderMode{kScreen};
  /// Canvases draw in increasing order; higher ones cover lower ones (and take presses
  /// first). Equal orders keep the scene's hierarchy order.
  int sortingOrder = 0;
  static constexpr Vec2 kDefaultReferenceResolution{1600, 900};
  static constexpr ScreenMatchMode kDefaultScreenMatchMode = ScreenMatchMode::Expand;
  static constexpr float kDefaultMatchWidthOrHeight = 0.5f;

  /// The screen size, in pixels, the canvas was authored for.
  Vec2 referenceResolution = kDefaultReferenceResolution;
  /// One of the ScreenMatchMode names: "Expand", "Shrink", "MatchWidthOrHeight" (see above).
  /// Read through matchMode().
  std::string screenMatchMode{NameOf(kDefaultScreenMatchMode)};
  /// For "MatchWidthOrHeight": 0 scales with the width, 1 with the height, between blends
  /// the two (see above); kept within 0..1.
  float matchWidthOrHeight = kDefaultMatchWidthOrHeight;

  /// True for a world canvas; read by the front end.
  bool IsWorldSpace() const { return renderMode == kWorld; }
  /// The parsed mode; Expand for a name outside the list (which CheckData refuses).
  ScreenMatchMode matchMode() const;
  /// Pixels per canvas unit on a (safe) area of `size` pixels; 1 for a degenerate
  /// reference or area.
  float ScaleFor(Vec2 size) const;
  /// The same rule for any reference and mode (the advert overlay and `tap X Y canvas`
  /// scale as a default canvas does).
  static float ScaleFor(Vec2 reference, ScreenMatchMode mode, float matchWidthOrHeight,
                        Vec2 size);
  /// A default canvas's scale on a (safe) area of `size` pixels.
  static float DefaultScaleFor(Vec2 size);

  void Describe(Fields& fields) override;
  /// Refuses an unknown screenMatchMode name.
  std::string CheckData() const override;
  void Awake() override;
};

}  // namespace rb
