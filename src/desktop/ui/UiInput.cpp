/*
 * Turns SDL events into pointer moves, focus moves and presses, and tells by its result whether an
 * event is used up. The context set by SetContext must be current, since mouse and touch positions
 * are scaled by it. Keys and pad buttons end in Navigate or Confirm, which fetch the focus
 * candidates afresh unless an advertisement is up; mouse and fingers share one router. The two
 * sides affect each other: a key or pad press hides the on-screen controls, and a left click or
 * touch hides the focus.
 */
#include "desktop/ui/UiInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ads/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

// Stick travel (of SDL's 32767) that counts as the player taking up the gamepad; a resting
// stick drifts below it.
constexpr int kStickInUse = 16000;

bool AdvertUp(UiInputScene& scene) {
  const AdScreen* ads = scene.Ads();
  return ads && ads->Overlay();
}

}  // namespace

void UiInput::SetContext(const UiInputContext& context) {
  m_context = context;
  if (context.pointerLocked) {
    m_hover.reset();
    // A drag the lock cut short ends without a click.
    if (m_router.Follows(PointerRouter::kMouse)) m_router.CancelAll();
  }
}

// With two drawable pixels per window unit, x 400 becomes 800.
Vec2 UiInput::FromWindow(int x, int y) const {
  return {static_cast<float>(x) * m_context.pixelsPerWindowUnit.x,
          static_cast<float>(y) * m_context.pixelsPerWindowUnit.y};
}

bool UiInput::HandleEvent(const SDL_Event& event, UiInputScene& scene) {
  switch (event.type) {
    case SDL_KEYDOWN: return Key(event, scene);
    case SDL_CONTROLLERBUTTONDOWN: return PadButton(event, scene);
    case SDL_CONTROLLERAXISMOTION:
      // The motion is reported as unused even when it hides the controls. A value of 16000 does
      // not count yet; 16001 and -16001 do.
      if (std::abs(static_cast<int>(event.caxis.value)) > kStickInUse)
        m_router.SetControlsHidden(true);
      return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Mouse(event, scene);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return Finger(event, scene);
    case SDL_WINDOWEVENT:
      // Losing the focus ends held presses, whose releases may never arrive here. The pointer
      // merely leaving the window clears just the hover, so a drag can go on.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_router.CancelAll();
      if (event.window.event == SDL_WINDOWEVENT_LEAVE ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        m_hover.reset();
      return false;
    default: return false;
  }
}

bool UiInput::Key(const SDL_Event& event, UiInputScene& scene) {
  m_router.SetControlsHidden(true);
  const SDL_Keycode key = event.key.keysym.sym;
  // An arrow held down to walk when a window opens repeats: that must not start steering
  // the focus. Only a fresh press shows it.
  const bool arrow = key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
  if (arrow && event.key.repeat && !m_focus.Visible()) return false;
  switch (key) {
    case SDLK_F3:
      // Repeats of a held F3 are used up without flipping the overlay back and forth.
      if (!event.key.repeat) m_frameTimes = !m_frameTimes;
      return true;
    case SDLK_TAB:
      return Navigate(
          scene, (event.key.keysym.mod & KMOD_SHIFT) ? FocusMove::Previous : FocusMove::Next, true);
    case SDLK_LEFT: return Navigate(scene, FocusMove::Left, false);
    case SDLK_RIGHT: return Navigate(scene, FocusMove::Right, false);
    case SDLK_UP: return Navigate(scene, FocusMove::Up, false);
    case SDLK_DOWN: return Navigate(scene, FocusMove::Down, false);
    // The repeat test comes first, so a held Enter presses the widget once and its repeats count
    // as unused.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return !event.key.repeat && Confirm(scene);
    default: return false;
  }
}

bool UiInput::PadButton(const SDL_Event& event, UiInputScene& scene) {
  m_router.SetControlsHidden(true);
  switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Navigate(scene, FocusMove::Left, false);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Navigate(scene, FocusMove::Right, false);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Navigate(scene, FocusMove::Up, false);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Navigate(scene, FocusMove::Down, false);
    case SDL_CONTROLLER_BUTTON_A: return Confirm(scene);
    default: return false;
  }
}

// With `always` (Tab) the focus may appear outside a menu. The other keys need a menu or a focus
// already shown, else the event is left to the game.
bool UiInput::Navigate(UiInputScene& scene, FocusMove move, bool always) {
  // An advertisement takes the move whatever its direction, and the focus behind it stays where it
  // was.
  if (AdvertUp(scene)) {
    m_advertFocus = true;
    return true;
  }
  m_advertFocus = false;
  m_focus.SetCandidates(scene.FocusCandidates());
  if (m_focus.candidates().empty()) return false;
  if (!always && !m_focus.Visible() && !scene.MenuMode()) return false;
  if (auto* slider = dynamic_cast<Slider*>(m_focus.Focused());
      slider && (move == FocusMove::Left || move == FocusMove::Right)) {
    // Whole-number sliders of a short range move at least one step.
    const float range = std::fabs(slider->maxValue() - slider->minValue());
    // A whole-number slider from 0 to 5 steps by 1/5 = 0.2, one whole value, where 0.1 would be
    // only half of one. From 0 to 20 it keeps 0.1, two values. The range test avoids dividing by
    // zero.
    const float step =
        slider->wholeNumbers() && range > 0 ? std::max(kSliderStep, 1 / range) : kSliderStep;
    const float before = slider->value();
    slider->SetFromPointer(std::clamp(
        slider->normalizedValue() + (move == FocusMove::Left ? -step : step), 0.0f, 1.0f));
    // Compared with the old value, so a press at the end of the range reports no step.
    if (m_onStep && slider->value() != before) m_onStep(SliderStep(*slider));
    return true;
  }
  return m_focus.Move(move);
}

// With an advertisement up, the first press only shows the focus on its close button and the next
// one closes it, unless Navigate has already shown that focus.
bool UiInput::Confirm(UiInputScene& scene) {
  if (AdvertUp(scene)) {
    if (m_advertFocus) {
      scene.Ads()->PressClose();
      m_advertFocus = false;
    } else {
      m_advertFocus = true;
    }
    return true;
  }
  m_advertFocus = false;
  m_focus.SetCandidates(scene.FocusCandidates());
  Component* focused = m_focus.Focused();
  if (!focused) {
    if (!scene.MenuMode() || m_focus.candidates().empty()) return false;
    return m_focus.Move(FocusMove::Next);  // shows where the focus starts
  }
  if (auto* button = dynamic_cast<Button*>(focused)) {
    // The step is built before the click, whose handlers may change the button or its window. A
    // toggle's is built after the click, so it can tell the new state.
    const std::string step = m_onStep ? ClickStep(*button) : std::string();
    if (button->Click() && m_onStep) m_onStep(step);
  } else if (auto* toggle = dynamic_cast<Toggle*>(focused)) {
    if (toggle->Click() && m_onStep) m_onStep(ToggleStep(*toggle));
  }
  // Reached for a focused slider too: the press changes nothing there but is still used up.
  scene.Invalidate();
  return true;
}

void UiInput::PointerPressed() {
  m_focus.Hide();
  m_advertFocus = false;
}

bool UiInput::Mouse(const SDL_Event& event, UiInputScene& scene) {
  // SDL's copies of touches: the finger events already said it.
  const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
  if (which == SDL_TOUCH_MOUSEID) return true;
  if (m_context.pointerLocked) return false;
  if (event.type == SDL_MOUSEMOTION) {
    const Vec2 p = FromWindow(event.motion.x, event.motion.y);
    m_hover = p;
    return m_router.Move(scene, PointerRouter::kMouse, p);
  }
  const Vec2 p = FromWindow(event.button.x, event.button.y);
  m_hover = p;
  if (event.type == SDL_MOUSEBUTTONUP) {
    // After a cancelled drag the router no longer follows the mouse, so the late release clicks
    // nothing.
    if (event.button.button == SDL_BUTTON_LEFT && m_router.Follows(PointerRouter::kMouse)) {
      m_router.Up(scene, PointerRouter::kMouse, p);
      scene.Invalidate();
    }
    return false;
  }
  if (event.button.button == SDL_BUTTON_LEFT) {
    PointerPressed();
    return m_router.Down(scene, PointerRouter::kMouse, p, false);
  }
  // Buttons other than the left never reach the router. Over a hidden on-screen control they pass
  // through to the game.
  UiHit hit = scene.HitAt(p);
  if (hit.kind == UiHitKind::Control && m_router.ControlsHidden()) return false;
  return hit.kind != UiHitKind::Nothing;
}

bool UiInput::Finger(const SDL_Event& event, UiInputScene& scene) {
  // SDL's copies of mouse clicks: the mouse events already said it.
  if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
  // A touch at x 0.25 on a drawable 1280 pixels wide lands at 320.
  const Vec2 p{event.tfinger.x * m_context.drawableSize.x,
               event.tfinger.y * m_context.drawableSize.y};
  const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
  switch (event.type) {
    case SDL_FINGERDOWN:
      PointerPressed();
      m_hover.reset();
      m_router.Down(scene, finger, p, true);
      break;
    case SDL_FINGERMOTION: m_router.Move(scene, finger, p); break;
    default:
      if (m_router.Up(scene, finger, p)) scene.Invalidate();
      break;
  }
  // Used up even when the finger hit nothing, so no finger event goes on to the mapper.
  return true;
}

}  // namespace rb
