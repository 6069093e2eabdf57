#include "desktop/input/InputMapper.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/input/TouchControls.h"

namespace rb {
namespace {

// SDL reports stick travel as -32768..32767; both ends count as full deflection.
constexpr float kAxisFullTravel = 32767.0f;

template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// What one frame's devices ask of the virtual buttons and axes, before it is written.
struct FrameState {
  std::map<std::string, float> digitalAxes;  // keys and buttons pushing an axis, summed
  std::map<std::string, float> axes;         // per axis, the largest magnitude of any source
  std::map<std::string, bool> held;
  std::set<std::string> fresh;  // went down since the last frame

  // A device input bound to `action`: `down` now, `isFresh` when it went down this frame.
  void Act(const InputAction& action, bool down, bool isFresh) {
    if (action.axis) {
      // An axis key tapped between two frames moves nothing: there was no frame to move in.
      if (down) digitalAxes[action.name] += action.value;
      return;
    }
    Button(action.name, down, isFresh);
  }
  void Button(const std::string& name, bool down, bool isFresh) {
    if (down) held[name] = true;
    if (isFresh) fresh.insert(name);
  }
  void Push(const std::string& name, float value) {
    if (name.empty()) return;
    value = std::clamp(value, -1.0f, 1.0f);
    float& a = axes[name];
    if (std::fabs(value) > std::fabs(a)) a = value;
  }
};

}  // namespace

std::string InputMapper::KeyButtonName(SDL_Keycode key) {
  const std::string sdlName = SDL_GetKeyName(key);
  if (sdlName.empty()) return "";
  std::string name;
  for (char c : sdlName)
    if (!std::isspace(static_cast<unsigned char>(c))) name += c;
  if (name.size() == 1)
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "Key." + name;
}

void InputMapper::ApplyDeadZone(float& x, float& y, float deadZone) {
  const float magnitude = std::hypot(x, y);
  if (!(magnitude > deadZone)) {
    x = y = 0;
    return;
  }
  const float scale = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone)) / magnitude;
  x *= scale;
  y *= scale;
}

InputMapper::InputMapper(InputBindings bindings) : m_bindings(std::move(bindings)) {}

InputMapper::~InputMapper() {
  for (auto& [id, controller] : m_controllers) SDL_GameControllerClose(controller);
}

bool InputMapper::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is no new press: the key has been held all along.
      if (event.key.repeat) return true;
      m_keysDown.insert(event.key.keysym.sym);
      m_freshKeys.insert(event.key.keysym.sym);
      return true;
    case SDL_KEYUP: m_keysDown.erase(event.key.keysym.sym); return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      m_mouseDx += static_cast<float>(event.motion.xrel);
      m_mouseDy += static_cast<float>(event.motion.yrel);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      m_mouseButtonsDown.insert(event.button.button);
      m_freshMouseButtons.insert(event.button.button);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      m_mouseButtonsDown.erase(event.button.button);
      return true;
    case SDL_CONTROLLERDEVICEADDED: ControllerAdded(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(event.cdevice.which); return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
      m_pads[event.caxis.which].axes[event.caxis.axis] =
          std::clamp(static_cast<float>(event.caxis.value) / kAxisFullTravel, -1.0f, 1.0f);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      m_pads[event.cbutton.which].buttons.insert(event.cbutton.button);
      m_freshPadButtons.insert({event.cbutton.which, event.cbutton.button});
      return true;
    case SDL_CONTROLLERBUTTONUP:
      m_pads[event.cbutton.which].buttons.erase(event.cbutton.button);
      return true;
    case SDL_WINDOWEVENT:
      // Keys let go in another window never send their key-up here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return false;
    default: return false;
  }
}

void InputMapper::ReleaseAll() {
  m_keysDown.clear();
  m_mouseButtonsDown.clear();
}

void InputMapper::ControllerAdded(int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL may announce a device twice; each open takes a reference, so give the extra back.
  if (!m_controllers.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void InputMapper::ControllerRemoved(int instanceId) {
  // A stick held over at the moment of unplugging must not keep the player walking.
  m_pads.erase(instanceId);
  auto it = m_controllers.find(instanceId);
  if (it == m_controllers.end()) return;
  SDL_GameControllerClose(it->second);
  m_controllers.erase(it);
}

void InputMapper::BeginFrame(TouchControls& input) {
  FrameState f;
  auto keyDevice = [&](SDL_Keycode key, bool down, bool fresh) {
    if (const InputAction* a = Find(m_bindings.keys, key)) f.Act(*a, down, fresh);
    const std::string own = KeyButtonName(key);
    if (!own.empty()) f.Button(own, down, fresh);
  };
  for (SDL_Keycode key : m_keysDown) keyDevice(key, true, m_freshKeys.count(key) > 0);
  for (SDL_Keycode key : m_freshKeys)
    if (!m_keysDown.count(key)) keyDevice(key, false, true);

  auto mouseDevice = [&](int button, bool down, bool fresh) {
    if (const InputAction* a = Find(m_bindings.mouseButtons, button)) f.Act(*a, down, fresh);
    if (button == SDL_BUTTON_LEFT) f.Button(TouchControls::kPrimaryPointer, down, fresh);
  };
  for (int b : m_mouseButtonsDown) mouseDevice(b, true, m_freshMouseButtons.count(b) > 0);
  for (int b : m_freshMouseButtons)
    if (!m_mouseButtonsDown.count(b)) mouseDevice(b, false, true);

  auto padButton = [&](int button, bool down, bool fresh) {
    auto key = static_cast<SDL_GameControllerButton>(button);
    if (const InputAction* a = Find(m_bindings.gamepadButtons, key)) f.Act(*a, down, fresh);
  };
  for (const auto& [id, pad] : m_pads)
    for (int b : pad.buttons) padButton(b, true, m_freshPadButtons.count({id, b}) > 0);
  for (const auto& [id, b] : m_freshPadButtons) {
    const Pad* pad = Find(m_pads, id);
    if (!pad || !pad->buttons.count(b)) padButton(b, false, true);
  }

  for (const auto& [name, sum] : f.digitalAxes) f.Push(name, sum);
  const float ppd = m_bindings.pixelsPerFullDeflection;
  f.Push(m_bindings.mouseLookHorizontal, m_mouseDx / ppd);
  f.Push(m_bindings.mouseLookVertical, -m_mouseDy / ppd);  // SDL's y grows downward
  for (const auto& [id, pad] : m_pads) {
    for (const auto& [xAxis, stick] : m_bindings.sticks) {
      float x = pad.axes[xAxis];
      float y = pad.axes[xAxis + 1];
      ApplyDeadZone(x, y, m_bindings.deadZone);
      f.Push(stick.horizontal, x);
      f.Push(stick.vertical, -y);
    }
  }

  for (const auto& [name, value] : f.axes) {
    float& written = m_axesWritten[name];
    if (written != value) input.SetAxis(name, value);
    written = value;
  }
  for (auto& [name, written] : m_axesWritten) {
    if (written != 0 && !f.axes.count(name)) {
      input.SetAxis(name, 0);
      written = 0;
    }
  }

  for (const auto& [name, held] : f.held) m_buttonsWritten.try_emplace(name, false);
  for (const std::string& name : f.fresh) m_buttonsWritten.try_emplace(name, false);
  for (auto& [name, written] : m_buttonsWritten) {
    const bool now = f.held.count(name) > 0;
    if (f.fresh.count(name)) {
      // Up then down again gives a new down even on a button that stayed held.
      if (written) input.SetHeld(name, false);
      input.SetHeld(name, true);
      if (!now) input.SetHeld(name, false);
    } else if (now != written) {
      input.SetHeld(name, now);
    }
    written = now;
  }

  m_freshKeys.clear();
  m_freshMouseButtons.clear();
  m_freshPadButtons.clear();
  m_mouseDx = m_mouseDy = 0;
}

}  // namespace rb
