#pragma once

#include <functional>

union SDL_Event;

namespace rb {

class Engine;

/// What the game does when its window changes, as a phone game does when it leaves the
/// screen: closing quits, losing focus presses the virtual "Pause" button (a level's pause
/// button lists it as a shortcut and opens the pause window; the menu has none and stays as
/// it is), minimising stops game time until the window comes back, F11 toggles fullscreen.
///
/// Fed every SDL event of the frame in BeginFrame and told when the frame ends; works on
/// hand-made events, without a window, so the rules are tested headless.
class WindowEvents {
 public:
  /// Virtual button pressed when the window loses focus or is minimised.
  static constexpr const char* kPauseButton = "Pause";

  /// `toggleFullscreen` is called on F11 (may be empty).
  explicit WindowEvents(Engine& engine, std::function<void()> toggleFullscreen = {});

  /// Takes one event; true when it was a window matter (close, focus, minimise, F11). The
  /// caller still hands every event on to the input mapper, which releases held keys on a
  /// focus loss.
  bool Handle(const SDL_Event& event);
  /// After the frame's last hook: the time scale is held at 0 from the end of the frame in
  /// which the window was minimised, so that the frame's "Pause" click sees the game's own
  /// scale and the scale to restore includes it.
  void EndFrame();

  bool Focused() const { return m_focused; }
  bool Minimised() const { return m_minimised; }
  /// Sound stops while the player is elsewhere.
  bool AudioPaused() const { return !m_focused || m_minimised; }

  /// Starting state (a window opened hidden or behind another has no focus).
  void SetFocused(bool focused) { m_focused = focused; }

 private:
  void LeaveScreen();

  Engine& m_engine;
  std::function<void()> m_toggleFullscreen;
  bool m_focused = true;
  bool m_minimised = false;
  bool m_holdPending = false;   // minimised this frame: hold the scale at its end
  bool m_holding = false;       // time scale held at 0, m_savedScale to restore
  bool m_pausePressed = false;  // "Pause" already pressed for this time away
  float m_savedScale = 1;
};

}  // namespace rb
