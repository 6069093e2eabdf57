/*
 * Registers the ads, level, menu and start-up component types and the sample's director under the
 * names by which scene files refer to them.
 */
#include "ads/AdsComponents.h"
#include "app/App.h"
#include "app/SampleDirector.h"
#include "level/LevelComponents.h"
#include "menu/MenuComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "startup/StartupComponents.h"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterAdsComponents(registry);
  RegisterLevelComponents(registry);
  RegisterMenuComponents(registry);
  RegisterStartupComponents(registry);
  registry.Register<SampleDirector>("SampleDirector");
}

}  // namespace rb
