#pragma once

namespace rb {

class Button;

/// A choice among buttons shows its current option as a button that cannot be pressed with
/// its first child object (its mark) shown; every other option is pressable, mark hidden.
void ShowSelected(Button& button, bool selected);

}  // namespace rb
