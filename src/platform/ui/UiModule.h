#pragma once

namespace rb {

class Engine;

/// Registers the interface widgets (RectTransform, Canvas, Text, Image, Slider, Toggle, Button)
/// and the Sprite asset kind; installs the SpriteLibrary and the UiLayout services.
void InstallUiModule(Engine& engine);

}  // namespace rb
