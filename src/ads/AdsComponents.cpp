/*
 * Ties the name "ADSControl" to its component type in the registry.
 */
#include "ads/AdsComponents.h"

#include "ads/ADSControl.h"
#include "platform/core/ComponentRegistry.h"

namespace rb {

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Register<ADSControl>("ADSControl");
}

}  // namespace rb
