/*
 * Hands the engine an Http service that reports to the engine's log.
 */
#include "platform/http/HttpModule.h"

#include "platform/core/Engine.h"
#include "platform/http/Http.h"

namespace rb {

void InstallHttpModule(Engine& engine) { engine.Install(std::make_unique<Http>(engine.log())); }

}  // namespace rb
