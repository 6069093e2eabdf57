#include "platform/ui/Toggle.h"

namespace rb {

void Toggle::SetIsOn(bool isOn) {
  if (m_isOn == isOn) return;
  m_isOn = isOn;
  // A copy: a handler may rewire this toggle's bindings.
  const std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) b.Fire();
}

bool Toggle::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  SetIsOn(!m_isOn);
  return true;
}

void Toggle::Describe(Fields& f) {
  f.Value("isOn", m_isOn);
  f.Value("interactable", interactable);
  f.Bindings("onValueChanged", onValueChanged);
}

}  // namespace rb
