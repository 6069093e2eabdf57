#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace rb {

class Engine;

/// What a key, a mouse button or a gamepad button does: hold a virtual button, or push a
/// virtual axis toward `value` (-1..1) while it is down.
struct InputAction {
  std::string name;   ///< virtual button or axis name ("Jump", "Vertical1")
  bool axis = false;  ///< true: an axis pushed to `value`; false: a button held while down
  float value = 0;

  bool operator==(const InputAction&) const = default;
};

/// The device-to-virtual-name table the mapper works from (empty until a file is applied:
/// the shipped defaults are data, not code). Loaded from
/// `<assets>/config/input.json` and overridden entry by entry by `<dataDir>/input.json`.
///
/// File shape (every part optional; an entry of an override replaces the same entry, a
/// `null` entry removes it):
///   { "keys":         { "<SDL key name>": ACTION, ... },
///     "mouseButtons": { "left"|"middle"|"right"|"x1"|"x2": ACTION, ... },
///     "mouseLook":    { "horizontal": NAME, "vertical": NAME, "pixelsPerFullDeflection": N },
///     "gamepad":      { "deadZone": 0..<1,
///                       "sticks":  { "left"|"right": [HORIZONTAL, VERTICAL] },
///                       "buttons": { "<SDL controller button name>": ACTION, ... } } }
/// where ACTION is "ButtonName" or ["AxisName", value]. Key names are what
/// SDL_GetKeyFromName accepts ("W", "Space", "Left Shift"), button names what
/// SDL_GameControllerGetButtonFromString accepts ("a", "start", "rightshoulder").
struct InputBindings {
  /// A stick's two published axes; up on the stick is +vertical.
  struct Stick {
    std::string horizontal;
    std::string vertical;
    bool operator==(const Stick&) const = default;
  };

  std::map<SDL_Keycode, InputAction> keys;
  std::map<int, InputAction> mouseButtons;  ///< by SDL_BUTTON_LEFT .. SDL_BUTTON_X2
  /// Axes mouse motion publishes to; "" publishes nothing.
  std::string mouseLookHorizontal;
  std::string mouseLookVertical;
  /// Mouse travel in one frame, in pixels, that counts as a full stick deflection.
  float pixelsPerFullDeflection = 10.0f;
  /// Radial stick dead zone (fraction of full travel); what is left is rescaled to 0..1.
  float deadZone = 0.15f;
  std::map<SDL_GameControllerAxis, Stick> sticks;  ///< keyed by the stick's X axis
  std::map<SDL_GameControllerButton, InputAction> gamepadButtons;

  bool operator==(const InputBindings&) const = default;

  /// Applies one parsed file over this table. Each bad entry (unknown key or button name,
  /// wrong type, value out of range) adds one line "<file>: <JSON pointer>: <what>" to
  /// `errors` and leaves that entry as it was; the rest of the file still applies.
  void Apply(const nlohmann::json& file, const std::string& fileName,
             std::vector<std::string>& errors);

  /// Reads `defaults` then, when it exists, `override`, each with ReadJsonFile and Apply. A
  /// missing or unreadable defaults file, or an unreadable override, is one error line.
  static InputBindings Load(const std::filesystem::path& defaults,
                            const std::filesystem::path& override,
                            std::vector<std::string>& errors);
  /// Load from the engine's assets (config/input.json) and data directory (input.json);
  /// every error line goes to the engine's log as an error.
  static InputBindings LoadFor(Engine& engine);
};

}  // namespace rb
