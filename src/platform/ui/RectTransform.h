#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// Layout of a UI element inside its parent rectangle. Anchors and pivot are fractions of the
/// parent (0..1, origin bottom-left, y up); sizes and positions are in canvas units (reference
/// pixels on a screen canvas, metres on a world canvas). Read by UiLayout; the game may set
/// them freely.
///
/// An object under a canvas WITHOUT a RectTransform fills its parent's rect: it lays out as
/// RectTransform::Stretch() does (anchors 0..1, zero size delta and position, centred pivot),
/// so labels, marks and fills need no hand sizes. The canvas object's own rect is the screen's
/// safe area; a RectTransform on it is ignored.
class RectTransform : public Component {
 public:
  /// Lower-left corner of the anchor box, as a fraction of the parent.
  Vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right corner of the anchor box, as a fraction of the parent.
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that anchoredPosition places, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Size added to the anchor box (the full size when both anchors coincide). The default
  /// suits a point-anchored box; a rect stretched by its anchors wants [0, 0] (or a negative
  /// inset), else it grows 100 units past them.
  Vec2 sizeDelta{100.0f, 100.0f};
  /// Offset of the pivot from the anchor reference point.
  Vec2 anchoredPosition{0.0f, 0.0f};

  /// The values an object without a RectTransform lays out with: stretched over its parent.
  struct Values {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  };
  static constexpr Values Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  /// This transform's values.
  Values values() const { return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition}; }

  /// Where a rect with `v` sits in a parent rect (x, y lower-left corner, y up; w, h), as
  /// {x, y, w, h} in the same units: anchors span the parent, sizeDelta grows that box around
  /// the pivot, anchoredPosition moves the pivot from the anchors' reference point.
  static Vec4 Place(const Values& v, Vec4 parent);

  void Describe(Fields& fields) override;
};

}  // namespace rb
