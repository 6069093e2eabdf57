/*
 * Polls the published state of one named button on each Update and fires the matching bindings;
 * the kind and axis names are only described as fields here.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"

namespace rb {

void OnScreenControl::Describe(Fields& f) {
  f.Value("kind", kind);
  f.Value("horizontalAxis", horizontalAxis);
  f.Value("verticalAxis", verticalAxis);
  f.Value("buttonName", buttonName);
  f.Bindings("onDown", onDown);
  f.Bindings("onUp", onUp);
}

void OnScreenControl::Update() {
  // A control with no button name fires nothing.
  if (buttonName.empty()) return;
  const TouchControls& input = engine().input();
  if (input.GetButtonDown(buttonName))
    for (const Binding& b : onDown) b.Fire();
  if (input.GetButtonUp(buttonName))
    for (const Binding& b : onUp) b.Fire();
}

}  // namespace rb
