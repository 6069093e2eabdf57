/*
 * Builds SDL events in memory so that tests can drive the input mapper without a window, keyboard
 * or pad, and loads the shipped bindings that go with them. Each builder sets the event type and
 * fills the union member belonging to that type; nothing is put on SDL's queue.
 */
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>

#include "desktop/input/InputBindings.h"
#include "platform/core/Engine.h"

namespace rb::test {

// Hand-made SDL events, as the window's pump would hand them over.

inline SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

inline SDL_Event MotionEvent(int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  // Relative pixels as SDL reports them: positive X is right and positive Y is down. Passing
  // SDL_TOUCH_MOUSEID as the source marks the motion as made from a touch.
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

inline SDL_Event MouseButtonEvent(Uint8 button, bool down, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  // The raw reading from -32768 to 32767, before any dead zone; on a stick's Y axis negative is
  // up.
  e.caxis.value = value;
  return e;
}

inline SDL_Event PadButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event PadRemovedEvent(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal SDL puts the instance id here, the same id the pad's axis and button events
  // carry.
  e.cdevice.which = pad;
  return e;
}

inline SDL_Event FocusLostEvent() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

/// The bindings the game ships, read from the source tree's assets.
inline InputBindings ShippedBindings(std::vector<std::string>& errors) {
  // The empty second path means no override is laid over the shipped file.
  return InputBindings::Load(EngineOptions{}.assetsDir / "config" / "input.json", {}, errors);
}

}  // namespace rb::test
