#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"

namespace rb {

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Scene loading writes the raw field before any Awake, so the reader clamps as well.
float Image::fillAmount() const { return Clamp01(m_fillAmount); }
void Image::SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }

void Image::Describe(Fields& f) {
  f.Value("color", color);
  f.Value("sprite", sprite);
  f.Value("fillMethod", fillMethod);
  f.Value("fillAmount", m_fillAmount);
}

void Image::Awake() { m_fillAmount = Clamp01(m_fillAmount); }

}  // namespace rb
