/*
 * Keeps a table of held fingers and turns their movement into clicks, slider values and input
 * axes. Down asks the scene what was hit and stores an entry; Move and Up find that entry and pass
 * it to Drag, which acts by the kind of grab, and Up clicks last. Joystick axes are written as the
 * finger moves, while swipe travel piles up until BeginFrame converts it, so BeginFrame has to run
 * after the frame's events. Every path that drops an entry also calls Release, which lets go of
 * the axes or button it held.
 */
#include "desktop/ui/PointerRouter.h"

#include <algorithm>

#include "desktop/ui/JoystickMath.h"
#include "platform/ads/AdScreen.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

// The hit's widget as the component the finger holds.
Component* WidgetOf(const UiHit& hit) {
  if (hit.button) return hit.button;
  if (hit.toggle) return hit.toggle;
  if (hit.slider) return hit.slider;
  return hit.control;
}

}  // namespace

PointerRouter::Grab PointerRouter::GrabFor(const UiHit& hit) {
  switch (hit.kind) {
    case UiHitKind::Button: return Grab::Button;
    case UiHitKind::Toggle: return Grab::Toggle;
    case UiHitKind::Slider: return Grab::Slider;
    case UiHitKind::AdvertClose: return Grab::AdvertClose;
    case UiHitKind::Advert: return Grab::Advert;
    // The control pointer is read only for this kind of hit. A control that is neither joystick
    // nor swipe is treated as a button.
    case UiHitKind::Control:
      if (hit.control->kind == "joystick") return Grab::Joystick;
      if (hit.control->kind == "swipe") return Grab::Swipe;
      return Grab::ControlButton;
    // The finger is still followed, so its press does not reach the world, but dragging and
    // releasing it do nothing.
    default: return Grab::Swallow;
  }
}

bool PointerRouter::Down(PointerScene& scene, std::int64_t finger, Vec2 point, bool touch) {
  // A finger already down that goes down again (a lost up event) starts over.
  if (auto it = m_grabs.find(finger); it != m_grabs.end()) {
    // Releasing first zeroes the axes or frees the button of the old press, which the new entry
    // would otherwise overwrite. No click is made.
    Release(it->second);
    m_grabs.erase(it);
  }
  // Shown before the hit test, so the very touch that brings the controls back can already land on
  // one.
  if (touch) SetControlsHidden(false);
  UiHit hit = scene.HitAt(point);
  if (hit.kind == UiHitKind::Control && m_controlsHidden) hit = UiHit{};
  if (hit.kind == UiHitKind::Nothing) {
    // Later touches on nothing do not take over while the first is down; its id is kept so that
    // only its own release ends the hold.
    if (touch && !m_primaryTouch) {
      m_primaryTouch = finger;
      m_input.SetHeld(TouchControls::kPrimaryPointer, true);
    }
    return false;
  }
  Finger f;
  f.grab = GrabFor(hit);
  f.widget = WidgetOf(hit);
  f.last = point;
  m_grabs[finger] = f;
  // A reference into the table, not the local copy, because Drag stores the last point and the
  // knob in the entry.
  Finger& held = m_grabs[finger];
  switch (held.grab) {
    case Grab::ControlButton:
      if (!hit.control->buttonName.empty()) m_input.SetHeld(hit.control->buttonName, true);
      break;
    case Grab::Slider:
    // Dragging to the press point itself makes the slider or stick respond before the finger has
    // moved.
    case Grab::Joystick: Drag(scene, held, point); break;
    default: break;
  }
  return true;
}

bool PointerRouter::Move(PointerScene& scene, std::int64_t finger, Vec2 point) {
  auto it = m_grabs.find(finger);
  if (it == m_grabs.end()) return false;
  Drag(scene, it->second, point);
  return true;
}

void PointerRouter::Drag(PointerScene& scene, Finger& f, Vec2 point) {
  Component* widget = f.widget.Get();
  // Saved before the overwrite below, since a swipe adds the difference between the two points.
  const Vec2 from = f.last;
  f.last = point;
  switch (f.grab) {
    case Grab::Button:
    case Grab::Toggle:
    case Grab::AdvertClose:
    case Grab::Advert: {
      const UiHit hit = scene.HitAt(point);
      // Adverts carry no widget to compare, so being over one is judged by the kind of hit alone.
      if (f.grab == Grab::AdvertClose)
        f.over = hit.kind == UiHitKind::AdvertClose;
      else if (f.grab == Grab::Advert)
        f.over = hit.kind == UiHitKind::Advert;
      else
        f.over = widget && WidgetOf(hit) == widget;
      break;
    }
    case Grab::Slider: {
      auto* slider = static_cast<Slider*>(widget);
      const std::optional<UiRect> rect = widget ? scene.RectOf(*widget) : std::nullopt;
      // The width check guards the division. With a rect at x 100 and 200 wide, a finger at x 150
      // sets 0.25; past either end it stays at 0 or 1.
      if (slider && rect && rect->width > 0) {
        const float before = slider->value();
        slider->SetFromPointer(std::clamp((point.x - rect->x) / rect->width, 0.0f, 1.0f));
        // Compared with the slider's own value after the set, so a drag that leaves it unchanged
        // reports no step.
        if (m_onStep && slider->value() != before) m_onStep(SliderStep(*slider));
      }
      break;
    }
    case Grab::Joystick: {
      auto* control = static_cast<OnScreenControl*>(widget);
      const std::optional<UiRect> rect = widget ? scene.RectOf(*widget) : std::nullopt;
      if (!control || !rect) break;
      const JoystickReading r = ReadJoystick(*rect, point);
      f.knob = r.knobOffset;
      WriteAxis(control->horizontalAxis, r.horizontal);
      WriteAxis(control->verticalAxis, r.vertical);
      break;
    }
    case Grab::Swipe: f.travel += point - from; break;
    default: break;
  }
}

bool PointerRouter::Up(PointerScene& scene, std::int64_t finger, Vec2 point) {
  // Checked before the table lookup, because a touch on nothing has no entry there and would leave
  // by the early return.
  if (m_primaryTouch == finger) {
    m_primaryTouch.reset();
    m_input.SetHeld(TouchControls::kPrimaryPointer, false);
  }
  auto it = m_grabs.find(finger);
  if (it == m_grabs.end()) return false;
  Finger f = it->second;
  m_grabs.erase(it);
  // Runs on the copy with the release point, so a finger that slid off since its last move does
  // not click, and a slider takes its final value.
  Drag(scene, f, point);
  Release(f);
  if (!f.over) return true;
  // Clicked only now, with the finger gone from the table: a click may open a window or load
  // a scene, and the next press must find the router settled.
  Component* widget = f.widget.Get();
  switch (f.grab) {
    case Grab::Button:
      if (auto* button = static_cast<Button*>(widget)) {
        // Named before the click: its handlers may move or rename what they show.
        const std::string step = m_onStep ? ClickStep(*button) : std::string();
        if (button->Click() && m_onStep) m_onStep(step);
      }
      break;
    case Grab::Toggle:
      // The step is built after the click because it must name the state the toggle ends in.
      if (widget && static_cast<Toggle*>(widget)->Click() && m_onStep)
        m_onStep(ToggleStep(*static_cast<Toggle*>(widget)));
      break;
    case Grab::AdvertClose:
      if (AdScreen* ads = scene.Ads()) ads->PressClose();
      break;
    case Grab::Advert:
      if (AdScreen* ads = scene.Ads()) ads->PressAdvert();
      break;
    default: break;
  }
  return true;
}

void PointerRouter::Release(Finger& f) {
  f.knob.reset();
  if (f.grab != Grab::Joystick && f.grab != Grab::Swipe && f.grab != Grab::ControlButton) return;
  auto* control = static_cast<OnScreenControl*>(f.widget.Get());
  if (!control) return;
  if (f.grab == Grab::ControlButton) {
    if (!control->buttonName.empty()) m_input.SetHeld(control->buttonName, false);
    return;
  }
  WriteAxis(control->horizontalAxis, 0);
  WriteAxis(control->verticalAxis, 0);
}

void PointerRouter::CancelAll() {
  for (auto& [id, f] : m_grabs) Release(f);
  m_grabs.clear();
  if (m_primaryTouch) m_input.SetHeld(TouchControls::kPrimaryPointer, false);
  m_primaryTouch.reset();
}

void PointerRouter::BeginFrame(float pixelsPerUnit) {
  // At 2 pixels per unit full deflection is 24 pixels, so 6 pixels of travel give 0.25. The lower
  // bound keeps the divisor above zero.
  const float full = kSwipeUnitsPerFullDeflection * std::max(pixelsPerUnit, 1e-3f);
  // Several fingers on the same swipe area add up; a held finger that did not move gives 0.
  std::map<std::string, float> swipes;
  for (auto& [id, f] : m_grabs) {
    if (f.grab != Grab::Swipe) continue;
    auto* control = static_cast<OnScreenControl*>(f.widget.Get());
    if (!control) continue;
    if (!control->horizontalAxis.empty()) swipes[control->horizontalAxis] += f.travel.x / full;
    // The screen's y grows downward; up on the glass looks up.
    if (!control->verticalAxis.empty()) swipes[control->verticalAxis] -= f.travel.y / full;
    // Each frame starts from zero travel, so a finger that then rests writes 0 and the axis
    // returns to the middle.
    f.travel = {0, 0};
  }
  // Clamped after summing, so opposite fingers cancel out before the limit applies.
  for (auto& [name, value] : swipes) WriteAxis(name, std::clamp(value, -1.0f, 1.0f));
}

void PointerRouter::WriteAxis(const std::string& name, float value) {
  if (name.empty()) return;
  // A name seen for the first time is published even when its value is 0; after that only changes
  // get through.
  auto [it, added] = m_axesWritten.try_emplace(name, value);
  if (!added && it->second == value) return;
  it->second = value;
  m_input.SetAxis(name, value);
}

bool PointerRouter::IsPressed(const Component& widget) const {
  // Drag never clears the over flag for sliders and on-screen controls, so they count as pressed
  // for as long as they are held.
  for (const auto& [id, f] : m_grabs)
    if (f.over && f.widget.Get() == &widget) return true;
  return false;
}

std::optional<Vec2> PointerRouter::KnobOffset(const OnScreenControl& control) const {
  for (const auto& [id, f] : m_grabs)
    if (f.grab == Grab::Joystick && f.widget.Get() == &control) return f.knob;
  return std::nullopt;
}

void PointerRouter::SetControlsHidden(bool hidden) {
  if (hidden == m_controlsHidden) return;
  m_controlsHidden = hidden;
  // Showing the controls needs no more work, as no finger can have been holding a hidden one.
  if (!hidden) return;
  for (auto it = m_grabs.begin(); it != m_grabs.end();) {
    const Grab g = it->second.grab;
    if (g != Grab::Joystick && g != Grab::Swipe && g != Grab::ControlButton) {
      ++it;
      continue;
    }
    // Fingers on buttons, toggles, sliders and adverts stay in the table; only those on controls
    // are released, and erase hands back the next entry to visit.
    Release(it->second);
    it = m_grabs.erase(it);
  }
}

}  // namespace rb
