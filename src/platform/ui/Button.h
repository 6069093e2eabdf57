#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/TintColors.h"

namespace rb {

class Image;

/// A pressable UI button. Players' taps, the scenario runner and the autoplay bot all go
/// through Click.
class Button : public Component {
 public:
  /// False greys the button out: clicks do nothing.
  bool interactable = true;
  /// Handler calls fired by a click, in order.
  std::vector<Binding> onClick;
  /// Virtual button names (engine.input()) that click this button when one goes down, as a
  /// tap on it would: Esc or a gamepad's Start publish "Cancel", a window that loses focus
  /// "Pause". When several pressable buttons name the same shortcut, only the one drawn on
  /// top (last in hierarchy order) clicks, so "Cancel" closes the open window instead of
  /// reaching the button that opened it.
  std::vector<std::string> shortcuts;
  /// The image tinted by `colors` (scene field "targetGraphic"); when unset, the Image on
  /// the button's own object. Read through Graphic().
  Image* targetGraphic = nullptr;
  /// Tints per look (scene fields "normalColor", "highlightedColor", ...).
  TintColors colors;

  /// targetGraphic, else the Image on this object; null for a widget that is only text.
  Image* Graphic() const;
  /// The colour the target graphic is drawn in for the front end's focus and press state.
  Color DrawColor(bool focused, bool pressed) const;

  /// Fires every onClick binding in order when the button is interactable, enabled and
  /// active in the hierarchy. Returns whether it fired.
  bool Click();

  void Describe(Fields& fields) override;
  /// Decides which shortcuts went down for this button, from the frame's published input.
  void Update() override;
  /// Clicks for the shortcuts decided in Update. Every button decides before any clicks, so a
  /// window that a shortcut opens this frame cannot take the same press and close again.
  void LateUpdate() override;

 private:
  /// True when this button is the top pressable one naming `shortcut`.
  bool OnTopFor(const std::string& shortcut) const;

  std::int64_t m_shortcutFrame = -1;  // the frame whose shortcut this button takes
};

}  // namespace rb
