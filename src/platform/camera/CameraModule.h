#pragma once

namespace rb {

class Engine;

/// Registers the Camera component.
void InstallCameraModule(Engine& engine);

}  // namespace rb
