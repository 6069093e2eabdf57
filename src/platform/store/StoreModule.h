#pragma once

namespace rb {

class Engine;

/// Installs the settings store: `settings.db` in the engine's data folder, or in memory when
/// it has none.
void InstallStoreModule(Engine& engine);

}  // namespace rb
