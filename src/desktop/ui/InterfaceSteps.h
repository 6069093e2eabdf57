#pragma once

#include <functional>
#include <string>

namespace rb {

class Button;
class Slider;
class Toggle;

/// Hears what a player did through the interface, as the scenario step that does the same
/// ("click Canvas/HUD/PauseButton", "toggle PATH on", "slider PATH 0.25"), so a recording of
/// a windowed session replays its interface presses headless. Called right after the press
/// took effect.
using InterfaceStepListener = std::function<void(const std::string& step)>;

/// The scenario step for a click on `button`, a flip of `toggle` (its state after the flip)
/// and a value `slider` now holds.
std::string ClickStep(const Button& button);
std::string ToggleStep(const Toggle& toggle);
std::string SliderStep(const Slider& slider);

}  // namespace rb
