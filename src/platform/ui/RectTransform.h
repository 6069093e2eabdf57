#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// Layout of a UI element inside its parent rectangle. Anchors and pivot are fractions of the
/// parent (0..1, origin bottom-left); sizes and positions are in canvas units (pixels on a
/// screen canvas). Read by the front end's UI layout; the game may set them freely.
class RectTransform : public Component {
 public:
  /// Lower-left corner of the anchor box, as a fraction of the parent.
  Vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right corner of the anchor box, as a fraction of the parent.
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that anchoredPosition places, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Size added to the anchor box (the full size when both anchors coincide).
  Vec2 sizeDelta{100.0f, 100.0f};
  /// Offset of the pivot from the anchor reference point.
  Vec2 anchoredPosition{0.0f, 0.0f};

  void Describe(Fields& fields) override;
};

}  // namespace rb
