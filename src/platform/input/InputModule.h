#pragma once

namespace rb {

class Engine;

/// Installs the virtual input (published once a frame before Update) and the on-screen control
/// component.
void InstallInputModule(Engine& engine);

}  // namespace rb
