#pragma once

#include <filesystem>
#include <memory>

#include "platform/ads/AdScreen.h"
#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"
#include "platform/core/EngineSystem.h"

namespace rb {

class Log;
class Time;

/// The engine's advertising service (engine().ads()): the two networks the game reaches and the
/// screen their sandbox versions draw on. The sandbox networks are the default; tests put
/// scripted ones in their place.
class AdNetworks : public EngineSystem {
 public:
  /// Builds the sandbox networks from `sandboxConfig` (assets/config/ads.json). `time` and `log`
  /// must outlive the service.
  AdNetworks(const Time& time, Log& log, const std::filesystem::path& sandboxConfig);
  ~AdNetworks();
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  PlacementAdNetwork& placement() { return *m_placement; }
  UnitAdNetwork& unit() { return *m_unit; }
  /// The full-screen advertisement and banners on show, for a front end and scenario scripts.
  AdScreen& screen() { return m_screen; }

  /// Replaces the networks (a null one keeps the current). Done before anything uses them: the
  /// old network goes at once, with the callbacks it still owed, and its advert objects still
  /// held by callers are cut loose.
  void SetNetworks(std::unique_ptr<PlacementAdNetwork> placement,
                   std::unique_ptr<UnitAdNetwork> unit);

  /// Engine frame loop, once a frame after HTTP: both networks deliver what is due.
  void Poll();
  /// Frame loop: after HTTP has delivered its completions.
  void AfterUpdate(Scene&) override { Poll(); }

 private:
  AdScreen m_screen;  // before the networks: they take their things off it as they go
  std::unique_ptr<PlacementAdNetwork> m_placement;
  std::unique_ptr<UnitAdNetwork> m_unit;
};

}  // namespace rb
