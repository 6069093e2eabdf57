/*
 * Gives the engine its settings and its app services, installing the settings first; both are
 * built with the engine's own log.
 */
#include "platform/app/AppModule.h"

#include "platform/app/AppServices.h"
#include "platform/app/Config.h"
#include "platform/core/Engine.h"

namespace rb {

void InstallAppModule(Engine& engine) {
  const EngineOptions& o = engine.options();
  engine.Install(std::make_unique<Config>(o.assetsDir / "config" / "game.json", o.settings,
                                          engine.log()));
  engine.Install<AppServices>(std::make_unique<HeadlessAppServices>(engine.log()));
}

}  // namespace rb
