#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace rb {

/// An on/off switch (sound, vibration).
class Toggle : public Component {
 public:
  /// False greys the toggle out: Click does nothing (SetIsOn still works).
  bool interactable = true;
  /// Fired, in order, whenever SetIsOn (or Click) changes the state; not on scene loading.
  std::vector<Binding> onValueChanged;

  bool isOn() const { return m_isOn; }
  /// Sets the state; fires onValueChanged only when it changes.
  void SetIsOn(bool isOn);
  /// A player's tap: flips the state when interactable, enabled and active in the
  /// hierarchy. Returns whether it flipped.
  bool Click();

  void Describe(Fields& fields) override;

 private:
  bool m_isOn = true;
};

}  // namespace rb
