/*
 * Binds the name "MainMenuScript" to its component type in the registry handed in.
 */
#include "menu/MenuComponents.h"

#include "menu/MainMenuScript.h"
#include "platform/core/ComponentRegistry.h"

namespace rb {

void RegisterMenuComponents(ComponentRegistry& registry) {
  registry.Register<MainMenuScript>("MainMenuScript");
}

}  // namespace rb
