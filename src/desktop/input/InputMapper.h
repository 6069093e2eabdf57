#pragma once

#include <SDL2/SDL_events.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "desktop/input/InputBindings.h"

namespace rb {

class TouchControls;

/// Turns SDL keyboard, mouse and game controller events into the engine's virtual input
/// (TouchControls), through InputBindings.
///
/// Use, once per frame on the main thread:
///   for each SDL_Event polled:  mapper.HandleEvent(event);
///   then:                       mapper.BeginFrame(engine.input());
/// before the engine's PublishInput point (i.e. from the front end's BeginFrame hook).
///
/// BeginFrame writes only what changed since the previous BeginFrame, so other publishers
/// of the same names (on-screen controls, a scenario script run in the window) keep their
/// values until the player moves that device. A button bound to several inputs is held
/// while any of them is; a new press of one of them is a new down even while another holds
/// it, and a key tapped between two frames still shows as a one-frame press. Each key also
/// holds its own "Key.<name>" button. "Pointer.Primary" follows the left mouse button.
/// Keys bound to one axis add up (opposite keys cancel); per axis, the largest magnitude
/// among the keys and buttons, mouse look and each gamepad's sticks wins. Mouse look
/// is the motion gathered since the last BeginFrame (`xrel`/`yrel`, so relative mouse mode
/// works; the window decides whether to turn it on), divided by
/// `pixelsPerFullDeflection`; it is 0 in a frame without motion. Mouse up is +vertical.
/// Mouse events synthesized from touch (`which == SDL_TOUCH_MOUSEID`) are ignored.
///
/// Controllers: SDL_CONTROLLERDEVICEADDED opens the device (SDL_GameControllerOpen), REMOVED
/// closes it and forgets its sticks and buttons. SDL sends ADDED for pads already plugged in
/// when SDL_INIT_GAMECONTROLLER starts, so start it before pumping the first events. Stick
/// and button state comes from the events alone, so hand-made events work without a device.
///
/// A default-constructed mapper has no bindings; the game's come from
/// InputBindings::LoadFor(engine).
class InputMapper {
 public:
  /// Name of a key's own button: "Key." + SDL's key name without spaces, a one-letter name
  /// upper case ("Key.W", "Key.Space", "Key.Escape", "Key.F11", "Key.LeftShift"); "" for a
  /// key SDL has no name for.
  static std::string KeyButtonName(SDL_Keycode key);

  /// Radial dead zone: below `deadZone` of full travel the stick is at rest; beyond it the
  /// rest of the travel is rescaled to 0..1 (magnitude clamped to 1), direction kept.
  static void ApplyDeadZone(float& x, float& y, float deadZone);

  explicit InputMapper(InputBindings bindings = {});
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  /// Takes in one event. True when the event was keyboard, mouse or controller input that
  /// the mapper used (the caller may still look at it); false for anything else.
  /// Losing keyboard focus (SDL_WINDOWEVENT_FOCUS_LOST) releases every key and mouse button
  /// and returns false.
  bool HandleEvent(const SDL_Event& event);

  /// Writes this frame's virtual input into `input` and starts gathering the next frame's
  /// mouse motion.
  void BeginFrame(TouchControls& input);

  /// Replaces the bindings; what is held stays held under the new table.
  void SetBindings(InputBindings bindings) { m_bindings = std::move(bindings); }
  const InputBindings& bindings() const { return m_bindings; }

  /// Controllers currently open (after DEVICEADDED succeeded).
  int OpenControllers() const { return static_cast<int>(m_controllers.size()); }

 private:
  struct Pad {
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    std::set<int> buttons;
  };

  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(int instanceId);
  void ReleaseAll();

  InputBindings m_bindings;
  std::set<SDL_Keycode> m_keysDown;
  std::set<int> m_mouseButtonsDown;
  float m_mouseDx = 0;
  float m_mouseDy = 0;
  std::map<int, Pad> m_pads;                         // by joystick instance id
  std::map<int, SDL_GameController*> m_controllers;  // opened here, by instance id
  // Went down since the last BeginFrame (they may be up again already).
  std::set<SDL_Keycode> m_freshKeys;
  std::set<int> m_freshMouseButtons;
  std::set<std::pair<int, int>> m_freshPadButtons;  // (instance id, button)
  // What this mapper last wrote, so that it writes changes only.
  std::map<std::string, float> m_axesWritten;
  std::map<std::string, bool> m_buttonsWritten;
};

}  // namespace rb
