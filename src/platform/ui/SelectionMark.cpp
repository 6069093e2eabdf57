/*
 * Switches interface objects on and off, tolerating absent ones: a button without children still
 * has its interactable flag changed.
 */
#include "platform/ui/SelectionMark.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace rb {

void ShowSelected(Button& button, bool selected) {
  button.interactable = !selected;
  if (Transform* mark = button.transform().GetChild(0)) mark->gameObject().SetActive(selected);
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace rb
