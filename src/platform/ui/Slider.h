#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace rb {

class Image;
class RectTransform;

/// A value within a range (volume, sensitivity). The value always lies in the range, also
/// right after the range changes; with whole numbers it is also rounded.
class Slider : public Component {
 public:
  /// Fired, in order, whenever the value changes at run time: through SetValue or because a
  /// range or rounding change moved it. Values written by scene loading fire nothing.
  std::vector<Binding> onValueChanged;
  /// The bar's backing (scene field "background"); drawn as any image, named for the front
  /// end's focus highlight. May be null.
  Image* background = nullptr;
  /// The filled part (scene field "fillRect"): its anchors span x from 0 to normalizedValue
  /// of its parent, kept so whenever the value or range changes. May be null.
  RectTransform* fillRect = nullptr;
  /// The handle (scene field "handleRect"): both x anchors at normalizedValue. May be null.
  RectTransform* handleRect = nullptr;
  /// False: presses and drags leave the value alone (SetValue still works).
  bool interactable = true;

  /// Range ends as set; either may be the larger.
  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  /// In [min(minValue, maxValue), max(minValue, maxValue)], rounded when wholeNumbers is set.
  float value() const;
  /// Where the value sits in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  /// Values are rounded to integers.
  bool wholeNumbers() const { return m_wholeNumbers; }

  /// Clamps (and rounds) `value`; NaN is ignored.
  void SetValue(float value);
  /// Re-clamps the value into the new range; NaN is ignored.
  void SetMinValue(float minValue);
  void SetMaxValue(float maxValue);
  /// Rounds (or stops rounding) the value from now on.
  void SetWholeNumbers(bool wholeNumbers);

  /// Sets the value at a share `t` (0..1, left to right) of the range, as a press or drag
  /// at that point of the slider's rect does; nothing when not interactable.
  void SetFromPointer(float t);

  void Describe(Fields& fields) override;
  void Awake() override;

 private:
  float Fit(float value) const;
  void Store(float before);
  void UpdateVisuals();

  float m_minValue = 0;
  float m_maxValue = 1;
  float m_value = 0;
  bool m_wholeNumbers = false;
};

}  // namespace rb
