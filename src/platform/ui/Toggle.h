#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/TintColors.h"

namespace rb {

class Image;

/// An on/off switch (sound, vibration).
class Toggle : public Component {
 public:
  /// False greys the toggle out: Click does nothing (SetIsOn still works).
  bool interactable = true;
  /// Fired, in order, whenever SetIsOn (or Click) changes the state; not on scene loading.
  std::vector<Binding> onValueChanged;
  /// The check mark (scene field "graphic"): its Image is enabled exactly while the toggle
  /// is on, so it shows, and takes presses, only then. May be null.
  Image* graphic = nullptr;
  /// The background tinted by `colors` (scene field "targetGraphic"); when unset, the Image
  /// on the toggle's own object. Read through Graphic().
  Image* targetGraphic = nullptr;
  /// Tints per look (scene fields "normalColor", "highlightedColor", ...).
  TintColors colors;

  /// targetGraphic, else the Image on this object; null for a widget that is only text.
  Image* Graphic() const;
  /// The colour the target graphic is drawn in for the front end's focus and press state.
  Color DrawColor(bool focused, bool pressed) const;

  bool isOn() const { return m_isOn; }
  /// Sets the state; fires onValueChanged only when it changes.
  void SetIsOn(bool isOn);
  /// A player's tap: flips the state when interactable, enabled and active in the
  /// hierarchy. Returns whether it flipped.
  bool Click();

  void Describe(Fields& fields) override;
  /// Shows the check mark for the loaded state.
  void Awake() override;

 private:
  bool m_isOn = true;
};

}  // namespace rb
