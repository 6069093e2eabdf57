#pragma once

namespace rb {

class Button;
class GameObject;

/// A choice among buttons shows its current option as a button that cannot be pressed with
/// its first child object (its mark) shown; every other option is pressable, mark hidden.
void ShowSelected(Button& button, bool selected);

/// Shows or hides an interface object (a window, panel, mark or control set) that a scene may
/// leave unset: a null object is skipped, so a screen without that part still works.
void SetShown(GameObject* object, bool shown);

}  // namespace rb
