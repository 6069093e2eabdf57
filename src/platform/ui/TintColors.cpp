/*
 * Picks a widget's tint in steps: LookOf reduces its state to one look, TintColors::For maps that
 * look to a colour, and Tinted multiplies the colour into the graphic's own.
 */
#include "platform/ui/TintColors.h"

#include "platform/core/Fields.h"

namespace rb {

Color TintColors::For(WidgetLook look) const {
  switch (look) {
    case WidgetLook::Highlighted: return highlighted;
    case WidgetLook::Pressed: return pressed;
    case WidgetLook::Disabled: return disabled;
    case WidgetLook::Normal: break;
  }
  return normal;
}

void TintColors::Describe(Fields& f) {
  f.Value("normalColor", normal);
  f.Value("highlightedColor", highlighted);
  f.Value("pressedColor", pressed);
  f.Value("disabledColor", disabled);
}

WidgetLook LookOf(bool interactable, bool focused, bool pressed) {
  if (!interactable) return WidgetLook::Disabled;
  if (pressed) return WidgetLook::Pressed;
  return focused ? WidgetLook::Highlighted : WidgetLook::Normal;
}

// Alpha multiplies too: a base alpha of 0.5 under the default disabled tint becomes 0.25. Nothing
// is clamped.
Color Tinted(Color base, Color tint) {
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

}  // namespace rb
