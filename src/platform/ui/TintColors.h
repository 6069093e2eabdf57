#pragma once

#include "platform/math/Math.h"

namespace rb {

class Fields;

/// How a pressable widget looks right now; the front end knows focus and presses.
enum class WidgetLook {
  Normal,       ///< interactable, not focused, not held
  Highlighted,  ///< under the keyboard/gamepad focus (or the mouse)
  Pressed,      ///< held down by a finger, the mouse or the confirm key
  Disabled      ///< not interactable: looks greyed out whatever else is true
};

/// The tints a Button or Toggle multiplies into its target graphic's colour, per look.
struct TintColors {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

  /// The tint for `look`.
  Color For(WidgetLook look) const;
  /// Scene fields "normalColor", "highlightedColor", "pressedColor", "disabledColor".
  void Describe(Fields& fields);
};

/// The look of a widget: Disabled when not interactable, else Pressed, Highlighted, Normal.
WidgetLook LookOf(bool interactable, bool focused, bool pressed);

/// `base` times `tint`, channel by channel.
Color Tinted(Color base, Color tint);

}  // namespace rb
