/*
 * Ties each startup component class to the string scene files use for it, so changing a string
 * here means changing those files too.
 */
#include "startup/StartupComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "startup/LoadingScript.h"
#include "startup/Logo.h"
#include "startup/LogoLoad.h"
#include "startup/TranslateScript.h"

namespace rb {

void RegisterStartupComponents(ComponentRegistry& registry) {
  registry.Register<Logo>("Logo");
  registry.Register<LogoLoad>("LogoLoad");
  registry.Register<LoadingScript>("LoadingScript");
  registry.Register<TranslateScript>("TranslateScript");
}

}  // namespace rb
