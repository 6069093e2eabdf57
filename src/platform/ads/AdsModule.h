#pragma once

namespace rb {

class Engine;

/// Installs the advertising service with the sandbox networks (assets/config/ads.json), polled
/// once a frame after HTTP.
void InstallAdsModule(Engine& engine);

}  // namespace rb
