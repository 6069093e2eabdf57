#include "desktop/ui/InterfaceSteps.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rb {

std::string ClickStep(const Button& button) { return "click " + button.gameObject().Path(); }

std::string ToggleStep(const Toggle& toggle) {
  return "toggle " + toggle.gameObject().Path() + (toggle.isOn() ? " on" : " off");
}

std::string SliderStep(const Slider& slider) {
  // Nine significant digits give back the same float when the replay parses it.
  char value[32];
  std::snprintf(value, sizeof value, "%.9g", static_cast<double>(slider.value()));
  return "slider " + slider.gameObject().Path() + " " + value;
}

}  // namespace rb
