#pragma once

namespace rb {

class Engine;

/// Installs the build-time settings (assets/config/game.json with the engine's overrides) and
/// the headless app services (a front end replaces them with the system ones).
void InstallAppModule(Engine& engine);

}  // namespace rb
