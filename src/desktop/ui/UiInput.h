#pragma once

#include <optional>
#include <vector>

#include "desktop/ui/FocusNavigator.h"
#include "desktop/ui/PointerRouter.h"

union SDL_Event;

namespace rb {

class TouchControls;

/// What the interface's input asks of the screen, beyond hit tests.
class UiInputScene : public PointerScene {
 public:
  /// The widgets the focus keys can reach now (see FocusCandidate).
  virtual std::vector<FocusCandidate> FocusCandidates() = 0;
  /// True when the screen is a menu: something to focus and no on-screen control to reach
  /// (none laid out, or all covered by a window). Arrows, the D-pad, Enter and A then belong
  /// to the interface even before a focus is shown; in play they stay the game's.
  virtual bool MenuMode() = 0;
  /// Something the player did may have changed the screen (a click opened a window): the
  /// next question must see it.
  virtual void Invalidate() = 0;
};

/// How the window maps to the interface's pixels this frame.
struct UiInputContext {
  /// Drawable pixels per window unit (above 1 on a high-DPI display): mouse events come in
  /// window units.
  Vec2 pixelsPerWindowUnit{1, 1};
  /// The drawable's size: touch positions come as 0..1 of it.
  Vec2 drawableSize{1, 1};
  /// SDL's relative mouse mode is on (the free-look camera holds the pointer): the mouse is
  /// the game's alone, as the player sees no pointer to aim with.
  bool pointerLocked = false;
};

/// The interface's share of SDL input, taken from the front end's event pump before the
/// input mapper sees an event: HandleEvent returns true for an event the interface used up,
/// which the mapper then never sees.
/// - Mouse and touch go to the PointerRouter (the mouse is one more finger). A left press
///   that hits the interface is the interface's (it never reaches "Attack"); a press on no
///   widget goes on to the game. Other mouse buttons over the interface are swallowed.
///   Releases and key-ups always go on to the mapper too, so nothing held there sticks.
///   Mouse events SDL made from touches, and touches made from the mouse, are dropped.
/// - Tab / Shift+Tab always move the focus when there is something to focus; arrows and the
///   D-pad move it in a menu or once it is shown; Enter and A press the focused widget (the
///   first press in a menu shows the focus); Left/Right on a focused slider move its value.
///   With an advertisement up, the focus keys reach only its close button.
/// - F3 toggles the frame-time overlay.
/// - Any key or gamepad input hides the on-screen controls; the next touch shows them.
/// Headless: works on hand-made events with a fake scene.
class UiInput {
 public:
  /// Share of a slider's range one Left/Right press moves it.
  static constexpr float kSliderStep = 0.1f;

  explicit UiInput(TouchControls& input) : m_router(input) {}

  void SetContext(const UiInputContext& context);
  /// Takes one event; true when the interface used it up.
  bool HandleEvent(const SDL_Event& event, UiInputScene& scene);
  /// After the frame's events: swipes publish (`pixelsPerUnit`: canvas scale).
  void BeginFrame(float pixelsPerUnit) { m_router.BeginFrame(pixelsPerUnit); }

  PointerRouter& router() { return m_router; }
  /// Hears each click, flip and slider value made through the interface, by finger, mouse or
  /// focus keys (a session recorder).
  void SetStepListener(InterfaceStepListener listener) {
    m_onStep = listener;
    m_router.SetStepListener(std::move(listener));
  }
  const PointerRouter& router() const { return m_router; }
  FocusNavigator& focus() { return m_focus; }
  const FocusNavigator& focus() const { return m_focus; }
  /// The advertisement's close button has the focus.
  bool AdvertCloseFocused() const { return m_advertFocus; }
  /// Where the mouse is (drawable pixels) while it is over the window and free.
  std::optional<Vec2> Hover() const { return m_hover; }
  bool FrameTimesShown() const { return m_frameTimes; }

 private:
  bool Key(const SDL_Event& event, UiInputScene& scene);
  bool PadButton(const SDL_Event& event, UiInputScene& scene);
  bool Mouse(const SDL_Event& event, UiInputScene& scene);
  bool Finger(const SDL_Event& event, UiInputScene& scene);
  bool Navigate(UiInputScene& scene, FocusMove move, bool always);
  bool Confirm(UiInputScene& scene);
  void PointerPressed();
  Vec2 FromWindow(int x, int y) const;

  PointerRouter m_router;
  InterfaceStepListener m_onStep;
  FocusNavigator m_focus;
  UiInputContext m_context;
  std::optional<Vec2> m_hover;
  bool m_advertFocus = false;
  bool m_frameTimes = false;
};

}  // namespace rb
