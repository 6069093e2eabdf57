/*
 * Keeps a slider's value inside its range and its fill and handle in step with it. Each setter
 * notes the fitted value, changes one field and passes the old value to Store, which refits,
 * redraws and fires the handlers if the result differs. Pointer input ends in SetValue, so it
 * follows the same path.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rb {

// Accepts bounds in either order. With whole numbers on and a range of 0.2 to 0.8, 0.6 rounds to 1
// and is brought back to 0.8.
float Slider::Fit(float value) const {
  const float lo = std::min(m_minValue, m_maxValue);
  const float hi = std::max(m_minValue, m_maxValue);
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  // Rounding may step outside a range without whole numbers in it; the range wins.
  if (m_wholeNumbers) value = std::clamp(std::round(value), lo, hi);
  return value;
}

float Slider::value() const { return Fit(m_value); }

float Slider::normalizedValue() const {
  const float lo = std::min(m_minValue, m_maxValue);
  const float span = std::max(m_minValue, m_maxValue) - lo;
  // An empty range would divide by zero, so it reads as 0.
  return span > 0 ? (value() - lo) / span : 0.0f;
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

// `before` must be read before the field changes, since value() fits to the current range.
// Lowering the maximum from 10 to 5 with the value at 8 stores 5 and fires; in whole numbers,
// setting 3.2 over 3 fires nothing. Value and visuals are updated first, so handlers see the new
// state.
void Slider::Store(float before) {
  m_value = Fit(m_value);
  UpdateVisuals();
  if (m_value == before) return;
  // A copy: a handler may rewire this slider's bindings.
  const std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) b.Fire();
}

void Slider::SetValue(float value) {
  if (std::isnan(value)) return;
  const float before = this->value();
  m_value = value;
  Store(before);
}

void Slider::SetMinValue(float minValue) {
  if (std::isnan(minValue)) return;
  const float before = value();
  m_minValue = minValue;
  Store(before);
}

void Slider::SetMaxValue(float maxValue) {
  if (std::isnan(maxValue)) return;
  const float before = value();
  m_maxValue = maxValue;
  Store(before);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  const float before = value();
  m_wholeNumbers = wholeNumbers;
  Store(before);
}

void Slider::SetFromPointer(float t) {
  if (!interactable || std::isnan(t)) return;
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::Describe(Fields& f) {
  f.Value("minValue", m_minValue);
  f.Value("maxValue", m_maxValue);
  f.Value("wholeNumbers", m_wholeNumbers);
  f.Value("value", m_value);
  f.Bindings("onValueChanged", onValueChanged);
  f.Value("interactable", interactable);
  f.Ref("background", background);
  f.Ref("fillRect", fillRect);
  f.Ref("handleRect", handleRect);
}

// The minimum is repaired first because a NaN maximum falls back to it. This fits the loaded value
// without going through Store, so no handler fires.
void Slider::Awake() {
  if (std::isnan(m_minValue)) m_minValue = 0;
  if (std::isnan(m_maxValue)) m_maxValue = m_minValue;
  m_value = Fit(m_value);
  UpdateVisuals();
}

}  // namespace rb
