#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace rb {

/// A pressable UI button. Players' taps, the scenario runner and the autoplay bot all go
/// through Click.
class Button : public Component {
 public:
  /// False greys the button out: clicks do nothing.
  bool interactable = true;
  /// Handler calls fired by a click, in order.
  std::vector<Binding> onClick;

  /// Fires every onClick binding in order when the button is interactable, enabled and
  /// active in the hierarchy. Returns whether it fired.
  bool Click();

  void Describe(Fields& fields) override;
};

}  // namespace rb
