#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Image.h"

namespace rb {

namespace {

// Position in drawing order: the root's place among the scene's roots, then each sibling
// index down to the object. A later key is drawn later, on top; a child is after its parent.
std::vector<int> DrawOrderKey(const GameObject& object) {
  std::vector<int> key;
  const Transform* t = &object.transform();
  for (; t->Parent(); t = t->Parent()) key.push_back(t->SiblingIndex());
  const std::vector<GameObject*> roots = object.scene().Roots();
  const auto root = std::find(roots.begin(), roots.end(), &t->gameObject());
  key.push_back(static_cast<int>(root - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

bool Pressable(const Button& b) { return b.interactable && b.IsActiveAndEnabled(); }

bool Names(const Button& b, const std::string& shortcut) {
  return std::find(b.shortcuts.begin(), b.shortcuts.end(), shortcut) != b.shortcuts.end();
}

}  // namespace

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // A copy: a handler may rewire this button's bindings while they run.
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) b.Fire();
  return true;
}

Image* Button::Graphic() const {
  return targetGraphic ? targetGraphic : gameObject().GetComponent<Image>();
}

Color Button::DrawColor(bool focused, bool pressed) const {
  const Image* graphic = Graphic();
  const Color base = graphic ? graphic->color : Color{};
  return Tinted(base, colors.For(LookOf(interactable, focused, pressed)));
}

void Button::Describe(Fields& f) {
  f.Value("interactable", interactable);
  f.Bindings("onClick", onClick);
  f.Value("shortcuts", shortcuts);
  f.Ref("targetGraphic", targetGraphic);
  colors.Describe(f);
}

void Button::Update() {
  if (shortcuts.empty() || !interactable) return;
  const TouchControls* input = engine().Find<TouchControls>();
  if (!input) return;
  for (const std::string& shortcut : shortcuts) {
    if (input->GetButtonDown(shortcut) && OnTopFor(shortcut)) {
      m_shortcutFrame = engine().time().FrameCount();
      return;
    }
  }
}

void Button::LateUpdate() {
  if (m_shortcutFrame != engine().time().FrameCount()) return;
  m_shortcutFrame = -1;
  Click();
}

bool Button::OnTopFor(const std::string& shortcut) const {
  // Runs only in a frame where the shortcut went down: a scan of the scene is cheap then.
  const std::vector<int> mine = DrawOrderKey(gameObject());
  for (const auto& object : scene().Objects()) {
    if (object.get() == &gameObject() || !object->activeInHierarchy()) continue;
    for (const Button* other : object->GetComponents<Button>())
      if (other != this && Pressable(*other) && Names(*other, shortcut) &&
          DrawOrderKey(*object) > mine)
        return false;
  }
  return true;
}

}  // namespace rb
