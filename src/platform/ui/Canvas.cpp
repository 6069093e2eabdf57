/*
 * Turns a canvas's authored reference size and match settings into one scale factor. The member
 * and default-canvas overloads both feed the static four-argument ScaleFor, so they share one
 * rule. Mode names stay text and are parsed on each read, falling back to the default, while
 * CheckData reports a name that does not parse.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace rb {

ScreenMatchMode Canvas::matchMode() const {
  return ParseScreenMatchMode(screenMatchMode).value_or(kDefaultScreenMatchMode);
}

float Canvas::ScaleFor(Vec2 size) const {
  return ScaleFor(referenceResolution, matchMode(), matchWidthOrHeight, size);
}

float Canvas::DefaultScaleFor(Vec2 size) {
  return ScaleFor(kDefaultReferenceResolution, kDefaultScreenMatchMode, kDefaultMatchWidthOrHeight,
                  size);
}

// For 1024 x 768 against 1600 x 900 the ratios are 0.64 and about 0.853: Expand gives 0.64, Shrink
// 0.853, and matching at 0.5 about 0.739.
float Canvas::ScaleFor(Vec2 ref, ScreenMatchMode mode, float match, Vec2 size) {
  // Written as a negated test so that NaN sizes also return 1; past it, the division and the
  // logarithms below get positive operands.
  if (!(ref.x > 0 && ref.y > 0 && size.x > 0 && size.y > 0)) return 1;
  const Vec2 ratio = size / ref;
  if (mode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
  if (mode == ScreenMatchMode::Shrink) return std::max(ratio.x, ratio.y);
  const float m = std::isnan(match) ? 0.5f : std::clamp(match, 0.0f, 1.0f);
  // Blending the logarithms keeps the result between the two matches and symmetric: a screen
  // twice as wide and half as high as the reference scales by 1 at m = 0.5.
  return std::exp((1 - m) * std::log(ratio.x) + m * std::log(ratio.y));
}

void Canvas::Describe(Fields& f) {
  f.Value("renderMode", renderMode);
  f.Value("sortingOrder", sortingOrder);
  f.Value("referenceResolution", referenceResolution);
  f.Value("screenMatchMode", screenMatchMode);
  f.Value("matchWidthOrHeight", matchWidthOrHeight);
}

std::string Canvas::CheckData() const {
  if (ParseScreenMatchMode(screenMatchMode)) return {};
  return UnknownNameProblem("screenMatchMode", screenMatchMode,
                            "Expand, Shrink, MatchWidthOrHeight");
}

void Canvas::Awake() {
  // Only logs: renderMode keeps the unknown text, and IsWorldSpace is false for it.
  if (renderMode != kScreen && renderMode != kWorld)
    engine().log().Error("Canvas \"" + gameObject().Path() + "\": unknown render mode \"" +
                         renderMode + "\", drawn as screen");
}

}  // namespace rb
