#pragma once

namespace rb {

class Engine;

/// Registers the interface widgets: RectTransform, Canvas, Text, Image, Slider, Toggle, Button.
void InstallUiModule(Engine& engine);

}  // namespace rb
