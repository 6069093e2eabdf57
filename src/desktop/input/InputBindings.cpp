/*
 * Turns JSON into changes to an InputBindings table. Apply hands each top-level section to a
 * Reader method, which resolves device names through SDL or a small fixed map and writes valid
 * entries straight into the table, while bad ones only add an error line. Load runs the defaults
 * and then the override over the same object, so the later file wins entry by entry. LoadFor
 * chooses the two paths and logs the collected errors.
 */
#include "desktop/input/InputBindings.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/json/JsonFile.h"
#include "platform/log/LogText.h"

namespace rb {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

// One file's application: every error names the file and the entry's JSON pointer.
struct Reader {
  // Both members are borrowed from Apply's caller, so a Reader must not outlive that call. Its
  // const methods can still append, because only the reference is const.
  const std::string& file;
  std::vector<std::string>& errors;

  void Error(const Pointer& at, const std::string& what) const {
    const std::string where = at.empty() ? "top level" : at.to_string();
    // Keys and names come from the file: kept to one line whatever they hold.
    errors.push_back(file + ": " + LogText(where + ": " + what, 1024));
  }

  // Scripts and the recorder split steps at white space, so a name with any would be lost.
  bool IsName(const Json& v) const {
    // The type test must come first, since get_ref throws on a value that is not a string.
    // Likewise s[0] is read only after the empty test.
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    return !s.empty() && s.find_first_of(" \t\r\n") == std::string::npos && s[0] != '#';
  }

  // "Jump" becomes a held button and ["Vertical1", -1] an axis pushed to -1. On failure exactly
  // one error is added and `out` is left alone.
  bool Action(const Json& v, const Pointer& at, InputAction& out) const {
    if (IsName(v)) {
      out = {v.get<std::string>(), false, 0};
      return true;
    }
    if (v.is_array() && v.size() == 2 && IsName(v[0]) && v[1].is_number()) {
      const double value = v[1].get<double>();
      // Written as a negated range so that NaN fails too. The error points at the number itself,
      // as in /keys/W/1.
      if (!(value >= -1 && value <= 1)) {
        Error(at / 1, "an axis value must be in -1..1");
        return false;
      }
      out = {v[0].get<std::string>(), true, static_cast<float>(value)};
      return true;
    }
    Error(at, "must be a button name or [\"axis name\", value] (names without spaces)");
    return false;
  }

  // Visits the members of an object entry; false (after one error) when it is no object.
  bool Members(
      const Json& v, const Pointer& at,
      const std::function<void(const std::string&, const Json&, const Pointer&)>& visit) const {
    if (!v.is_object()) {
      Error(at, "must be an object");
      return false;
    }
    // The visitor returns nothing, so a bad entry cannot stop its siblings from being applied.
    // Json objects iterate in name order, so errors and overwrites follow that order and not the
    // order in the file.
    for (const auto& [name, value] : v.items()) visit(name, value, at / name);
    return true;
  }

  // An entry of a name-to-action table: null removes it, a good action replaces it.
  template <class Key>
  void TableEntry(std::map<Key, InputAction>& table, Key key, const Json& v,
                  const Pointer& at) const {
    if (v.is_null()) {
      // Erasing an absent key does nothing, so an override may use null for an input the defaults
      // never bound.
      table.erase(key);
      return;
    }
    // Parsed into a local first, so a bad action leaves the existing binding in place.
    InputAction action;
    if (Action(v, at, action)) table[key] = action;
  }

  void Keys(InputBindings& b, const Json& v, const Pointer& at) const {
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      // SDL ignores letter case here, so "W" and "w" are the same key. If a file has both, "w" is
      // visited later and wins.
      const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
      if (key == SDLK_UNKNOWN)
        Error(p, "unknown key name \"" + name + "\"");
      else
        TableEntry(b.keys, key, value, p);
    });
  }

  void MouseButtons(InputBindings& b, const Json& v, const Pointer& at) const {
    // Unlike SDL's key names, these are matched exactly: "Left" is reported as unknown.
    static const std::map<std::string, int> kButtons = {{"left", SDL_BUTTON_LEFT},
                                                        {"middle", SDL_BUTTON_MIDDLE},
                                                        {"right", SDL_BUTTON_RIGHT},
                                                        {"x1", SDL_BUTTON_X1},
                                                        {"x2", SDL_BUTTON_X2}};
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      auto it = kButtons.find(name);
      if (it == kButtons.end())
        Error(p, "unknown mouse button \"" + name + "\" (left, middle, right, x1, x2)");
      else
        TableEntry(b.mouseButtons, it->second, value, p);
    });
  }

  // The empty string is accepted here, unlike in IsName, because it is how a file switches a mouse
  // axis off. A null is an error, as these are plain fields and not table entries to remove.
  void AxisName(std::string& out, const Json& v, const Pointer& at) const {
    if (IsName(v) || (v.is_string() && v.get_ref<const std::string&>().empty()))
      out = v.get<std::string>();
    else
      Error(at, "must be an axis name without spaces (\"\" for none)");
  }

  // A positive number below `below` (exclusive) or, with `zeroOk`, zero too.
  void Number(float& out, const Json& v, const Pointer& at, bool zeroOk, double below,
              const std::string& range) const {
    // Anything that is not a number becomes NaN, so the finite test below rejects wrong types and
    // bad values with the same message.
    const double d = v.is_number() ? v.get<double>() : NAN;
    if (std::isfinite(d) && (zeroOk ? d >= 0 : d > 0) && d < below)
      out = static_cast<float>(d);
    else
      Error(at, "must be a number " + range);
  }

  void MouseLook(InputBindings& b, const Json& v, const Pointer& at) const {
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      if (name == "horizontal")
        AxisName(b.mouseLookHorizontal, value, p);
      else if (name == "vertical")
        AxisName(b.mouseLookVertical, value, p);
      else if (name == "pixelsPerFullDeflection")
        Number(b.pixelsPerFullDeflection, value, p, false, 1e6, "above 0");
      else
        Error(p, "unknown entry (horizontal, vertical, pixelsPerFullDeflection)");
    });
  }

  void Sticks(InputBindings& b, const Json& v, const Pointer& at) const {
    // Only X axes may be listed: InputMapper reads the vertical axis as the X axis plus one, which
    // matches SDL's numbering for both sticks.
    static const std::map<std::string, SDL_GameControllerAxis> kSticks = {
        {"left", SDL_CONTROLLER_AXIS_LEFTX}, {"right", SDL_CONTROLLER_AXIS_RIGHTX}};
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      auto it = kSticks.find(name);
      if (it == kSticks.end()) {
        Error(p, "unknown stick \"" + name + "\" (left, right)");
      } else if (value.is_null()) {
        b.sticks.erase(it->second);
      } else if (value.is_array() && value.size() == 2 && IsName(value[0]) && IsName(value[1])) {
        // Both names are replaced together, and since IsName refuses "", a stick cannot be bound
        // on one axis only.
        b.sticks[it->second] = {value[0].get<std::string>(), value[1].get<std::string>()};
      } else {
        Error(p, "must be [\"horizontal axis\", \"vertical axis\"]");
      }
    });
  }

  void PadButtons(InputBindings& b, const Json& v, const Pointer& at) const {
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      // SDL treats the triggers as axes, so "lefttrigger" is not a button name and ends up in the
      // error branch.
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID)
        Error(p, "unknown gamepad button \"" + name + "\"");
      else
        TableEntry(b.gamepadButtons, button, value, p);
    });
  }

  void Gamepad(InputBindings& b, const Json& v, const Pointer& at) const {
    Members(v, at, [&](const std::string& name, const Json& value, const Pointer& p) {
      // Zero is allowed and means no dead zone. One is excluded because InputMapper::ApplyDeadZone
      // divides by 1 minus this value.
      if (name == "deadZone")
        Number(b.deadZone, value, p, true, 1, "in 0..1 (1 excluded)");
      else if (name == "sticks")
        Sticks(b, value, p);
      else if (name == "buttons")
        PadButtons(b, value, p);
      else
        Error(p, "unknown entry (deadZone, sticks, buttons)");
    });
  }
};

}  // namespace

// Changes are made as entries are visited and are not rolled back, so good entries stay applied
// even when others fail. A root that is not an object gives one "top level" error and changes
// nothing.
void InputBindings::Apply(const nlohmann::json& file, const std::string& fileName,
                          std::vector<std::string>& errors) {
  const Reader r{fileName, errors};
  r.Members(file, Pointer(), [&](const std::string& name, const Json& value, const Pointer& p) {
    if (name == "keys")
      r.Keys(*this, value, p);
    else if (name == "mouseButtons")
      r.MouseButtons(*this, value, p);
    else if (name == "mouseLook")
      r.MouseLook(*this, value, p);
    else if (name == "gamepad")
      r.Gamepad(*this, value, p);
    else
      r.Error(p, "unknown entry (keys, mouseButtons, mouseLook, gamepad)");
  });
}

InputBindings InputBindings::Load(const std::filesystem::path& defaults,
                                  const std::filesystem::path& override,
                                  std::vector<std::string>& errors) {
  // Starts empty, so if the defaults cannot be read the override is still applied, but to a table
  // with no device bindings.
  InputBindings bindings;
  std::string error;
  if (auto json = ReadJsonFile(defaults, error))
    bindings.Apply(*json, defaults.string(), errors);
  else
    errors.push_back(error);
  // No override file is the usual case: nothing to say.
  std::error_code ec;
  // The error_code overload keeps exists from throwing. A path that cannot be checked is treated
  // like a missing override.
  if (override.empty() || !std::filesystem::exists(override, ec)) return bindings;
  if (auto json = ReadJsonFile(override, error))
    bindings.Apply(*json, override.string(), errors);
  else
    errors.push_back(error);
  return bindings;
}

// An empty dataDir must be passed on as an empty path, which Load skips. Joining it with
// "input.json" would give a relative path and pick up a file from the working directory. Errors
// are logged but do not stop the bindings from being returned.
InputBindings InputBindings::LoadFor(Engine& engine) {
  const EngineOptions& o = engine.options();
  std::vector<std::string> errors;
  InputBindings bindings =
      Load(o.assetsDir / "config" / "input.json",
           o.dataDir.empty() ? std::filesystem::path() : o.dataDir / "input.json", errors);
  for (const std::string& e : errors) engine.log().Error(e);
  return bindings;
}

}  // namespace rb
