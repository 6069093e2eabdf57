#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "desktop/ui/InterfaceSteps.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/UiHitTest.h"

namespace rb {

class AdScreen;
class Button;
class Component;
class OnScreenControl;
class Slider;
class Toggle;
class TouchControls;

/// What the pointer router asks of the screen: what a point hits and where a widget is now.
/// The UI pass answers from UiLayout and the engine's AdScreen; tests answer with fakes.
class PointerScene {
 public:
  virtual ~PointerScene() = default;
  /// The topmost thing at `point` (drawable pixels, y down), as UiHitTest's HitTest.
  virtual UiHit HitAt(Vec2 point) = 0;
  /// The widget's rect now; nullopt once it is gone or no longer laid out.
  virtual std::optional<UiRect> RectOf(const Component& widget) = 0;
  /// The advertisements on screen, or null.
  virtual AdScreen* Ads() = 0;
};

/// Turns presses, drags and releases of fingers (and of the mouse, which acts as one more
/// finger) into what the interface does, every finger on its own so that a thumb on the
/// joystick and another on the look area work at once:
/// - a Button or Toggle is pressed on the way down (pressed look while the finger is on it)
///   and clicked on release over the same widget; elsewhere the press just ends;
/// - a Slider takes the value under the finger on the way down and while dragged;
/// - an OnScreenControl "joystick" publishes its knob as its two axes while held, 0 on
///   release; "swipe" publishes the finger's travel of each frame as its two axes (0 in a
///   frame without travel); "button" holds its buttonName while the finger is down;
/// - the advert's close button and the advert itself are tapped (press and release on it);
///   an image that blocks, a banner, or an advert swallow the press;
/// - a press on nothing is the world's: Down returns false and the finger is not followed
///   (except for touches, which hold "Pointer.Primary" while the first such finger is down).
///
/// On-screen controls can be hidden (while the keyboard or a gamepad is in use): a hidden
/// control takes no press, so a hit on one counts as a hit on nothing. Main thread only.
class PointerRouter {
 public:
  /// The mouse's finger id (SDL finger ids of touches are other values).
  static constexpr std::int64_t kMouse = -1;
  /// Travel of a swipe in one frame, in canvas units, that is a full deflection of its axes.
  static constexpr float kSwipeUnitsPerFullDeflection = 12;

  explicit PointerRouter(TouchControls& input) : m_input(input) {}
  /// Hears each click, flip and slider value a finger makes (a session recorder).
  void SetStepListener(InterfaceStepListener listener) { m_onStep = std::move(listener); }

  /// A finger (or the mouse) went down at `point`; true when the interface took the press.
  bool Down(PointerScene& scene, std::int64_t finger, Vec2 point, bool touch);
  /// A held finger moved to `point`; true when the interface follows that finger.
  bool Move(PointerScene& scene, std::int64_t finger, Vec2 point);
  /// A finger went up at `point`; true when the interface had taken its press.
  bool Up(PointerScene& scene, std::int64_t finger, Vec2 point);
  /// Lets go of every finger without clicking (the window lost focus, the scene changed):
  /// axes back to 0, buttons released.
  void CancelAll();
  /// Once a frame after the events: the swipes' travel becomes their axes.
  /// `pixelsPerUnit` is the canvas scale (drawable pixels per canvas unit).
  void BeginFrame(float pixelsPerUnit);

  /// True while some finger holds `widget` down and is still over it (the pressed look).
  bool IsPressed(const Component& widget) const;
  /// The knob offset (pixels from the base's centre) of a held joystick, else nullopt.
  std::optional<Vec2> KnobOffset(const OnScreenControl& control) const;
  /// True while `finger` is followed by the interface.
  bool Follows(std::int64_t finger) const { return m_grabs.count(finger) > 0; }
  /// Fingers followed now.
  int GrabCount() const { return static_cast<int>(m_grabs.size()); }

  /// Hides (true) or shows the on-screen controls; hiding lets go of the fingers on them.
  void SetControlsHidden(bool hidden);
  bool ControlsHidden() const { return m_controlsHidden; }

 private:
  enum class Grab {
    Swallow,
    Button,
    Toggle,
    Slider,
    Joystick,
    Swipe,
    ControlButton,
    AdvertClose,
    Advert
  };
  struct Finger {
    Grab grab = Grab::Swallow;
    Handle<Component> widget;  // the Button, Toggle, Slider or OnScreenControl held
    Vec2 last{0, 0};
    Vec2 travel{0, 0};  // a swipe's travel since the last frame
    bool over = true;   // still over the widget it pressed
    std::optional<Vec2> knob;
  };

  static Grab GrabFor(const UiHit& hit);
  void Release(Finger& finger);
  void Drag(PointerScene& scene, Finger& finger, Vec2 point);
  // Axes are written only when they change, so another publisher's values stand otherwise.
  void WriteAxis(const std::string& name, float value);

  TouchControls& m_input;
  InterfaceStepListener m_onStep;
  std::map<std::int64_t, Finger> m_grabs;
  std::map<std::string, float> m_axesWritten;
  std::optional<std::int64_t> m_primaryTouch;  // the touch holding "Pointer.Primary"
  bool m_controlsHidden = false;
};

}  // namespace rb
