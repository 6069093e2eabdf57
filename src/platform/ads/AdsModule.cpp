/*
 * Builds the advertising service from the engine's clock, log and assets directory and hands it to
 * the engine.
 */
#include "platform/ads/AdsModule.h"

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"

namespace rb {

void InstallAdsModule(Engine& engine) {
  engine.Install(std::make_unique<AdNetworks>(
      engine.time(), engine.log(), engine.options().assetsDir / "config" / "ads.json"));
}

}  // namespace rb
