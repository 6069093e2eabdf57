#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"

namespace rb {

Vec4 RectTransform::Place(const Values& v, Vec4 parent) {
  const Vec2 origin(parent.x, parent.y);
  const Vec2 size(parent.z, parent.w);
  const Vec2 lo = origin + v.anchorMin * size;
  const Vec2 hi = origin + v.anchorMax * size;
  const Vec2 own = hi - lo + v.sizeDelta;
  // The anchors' reference point sits at the pivot's share of the anchor box.
  const Vec2 pivotAt = lo + (hi - lo) * v.pivot + v.anchoredPosition;
  const Vec2 corner = pivotAt - own * v.pivot;
  return {corner.x, corner.y, own.x, own.y};
}

void RectTransform::Describe(Fields& f) {
  f.Value("anchorMin", anchorMin);
  f.Value("anchorMax", anchorMax);
  f.Value("pivot", pivot);
  f.Value("sizeDelta", sizeDelta);
  f.Value("anchoredPosition", anchoredPosition);
}

}  // namespace rb
