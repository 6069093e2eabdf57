/*
 * Gives the engine its settings store, tied to the engine's own log; an empty data folder path
 * selects the in-memory kind.
 */
#include "platform/store/StoreModule.h"

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace rb {

void InstallStoreModule(Engine& engine) {
  const auto& dir = engine.options().dataDir;
  engine.Install(dir.empty() ? SettingsStore::InMemory(engine.log())
                             : SettingsStore::Open(dir / "settings.db", engine.log()));
}

}  // namespace rb
