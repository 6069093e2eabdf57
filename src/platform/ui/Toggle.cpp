/*
 * Keeps a switch's state, its check mark and its listeners in step. Click changes the state
 * through SetIsOn, which updates the mark before firing the bindings. Describe hands m_isOn to the
 * fields directly, so Awake applies the state to the mark without firing.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace rb {

void Toggle::SetIsOn(bool isOn) {
  if (m_isOn == isOn) return;
  // Stored before the bindings fire, so a handler that sets the same state again returns at the
  // test above instead of recursing.
  m_isOn = isOn;
  if (graphic) graphic->SetEnabled(m_isOn);
  // A copy: a handler may rewire this toggle's bindings.
  const std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) b.Fire();
}

bool Toggle::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  SetIsOn(!m_isOn);
  return true;
}

Image* Toggle::Graphic() const {
  return targetGraphic ? targetGraphic : gameObject().GetComponent<Image>();
}

Color Toggle::DrawColor(bool focused, bool pressed) const {
  const Image* g = Graphic();
  const Color base = g ? g->color : Color{};
  return Tinted(base, colors.For(LookOf(interactable, focused, pressed)));
}

void Toggle::Describe(Fields& f) {
  f.Value("isOn", m_isOn);
  f.Value("interactable", interactable);
  f.Bindings("onValueChanged", onValueChanged);
  f.Ref("graphic", graphic);
  f.Ref("targetGraphic", targetGraphic);
  colors.Describe(f);
}

void Toggle::Awake() {
  if (graphic) graphic->SetEnabled(m_isOn);
}

}  // namespace rb
