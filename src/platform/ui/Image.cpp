/*
 * Holds an image's drawing settings as loaded and gives readers usable values. Type and fill
 * method are text parsed on each read, with a fallback for unknown names, whereas CheckData
 * reports the same names as problems. The fill amount is clamped on reading, on setting and in
 * Awake.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/Sprite.h"

namespace rb {

namespace {
// NaN is tested first because std::clamp would return it unchanged: its comparisons with NaN are
// all false.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Scene loading writes the raw field before any Awake, so the reader clamps as well.
float Image::fillAmount() const { return Clamp01(m_fillAmount); }
void Image::SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }

ImageType Image::drawType() const { return ParseImageType(imageType).value_or(ImageType::Simple); }

FillMethod Image::method() const {
  return ParseFillMethod(fillMethod).value_or(FillMethod::Radial360);
}

void Image::Describe(Fields& f) {
  f.Value("color", color);
  f.Ref("sprite", sprite);
  f.Value("imageType", imageType);
  f.Value("fillMethod", fillMethod);
  f.Value("fillOrigin", fillOrigin);
  f.Value("fillClockwise", fillClockwise);
  f.Value("fillAmount", m_fillAmount);
  f.Value("raycastTarget", raycastTarget);
}

std::string Image::CheckData() const {
  if (!ParseImageType(imageType))
    return UnknownNameProblem("imageType", imageType, "Simple, Sliced, Filled");
  const std::optional<FillMethod> m = ParseFillMethod(fillMethod);
  if (!m)
    return UnknownNameProblem("fill method", fillMethod,
                              "Horizontal, Vertical, Radial90, Radial180, Radial360");
  // The valid origins depend on the parsed method, so the name is checked first. Vertical with
  // origin 2 is refused as outside 0..1, while Radial90 accepts it.
  const int origins = *m == FillMethod::Horizontal || *m == FillMethod::Vertical ? 2 : 4;
  if (fillOrigin < 0 || fillOrigin >= origins)
    return "fillOrigin " + std::to_string(fillOrigin) + " is outside 0.." +
           std::to_string(origins - 1) + " for " + fillMethod;
  return {};
}

void Image::Awake() { m_fillAmount = Clamp01(m_fillAmount); }

}  // namespace rb
