#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace rb {

/// One on-screen control of a control set: a joystick or swipe area that publishes two axes,
/// or a button that publishes one button name. The front end draws it and feeds touches,
/// mouse, keys and pads into TouchControls under these names; this component reacts to the
/// published button (from any source) by firing its down and up bindings, so a button like
/// "Run" reaches the level whether a finger, a key or a script held it.
class OnScreenControl : public Component {
 public:
  /// "joystick", "swipe" or "button".
  std::string kind = "button";
  std::string horizontalAxis;
  std::string verticalAxis;
  std::string buttonName;
  std::vector<Binding> onDown;
  std::vector<Binding> onUp;

  void Describe(Fields& f) override;
  void Update() override;
};

}  // namespace rb
