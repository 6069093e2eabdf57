#include "platform/ui/Button.h"

namespace rb {

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // A copy: a handler may rewire this button's bindings while they run.
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) b.Fire();
  return true;
}

void Button::Describe(Fields& f) {
  f.Value("interactable", interactable);
  f.Bindings("onClick", onClick);
}

}  // namespace rb
