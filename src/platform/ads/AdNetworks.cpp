/*
 * Owns the two advertising networks and passes the frame poll on to them, placement first. Both
 * sandbox networks are built over the same m_screen, whose single overlay slot they share.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/SandboxAdConfig.h"
#include "platform/ads/SandboxPlacementAdNetwork.h"
#include "platform/ads/SandboxUnitAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"

namespace rb {

AdNetworks::AdNetworks(const Time& time, Log& log, const std::filesystem::path& sandboxConfig) {
  SandboxAdConfig config = SandboxAdConfig::Read(sandboxConfig, log);
  m_placement =
      std::make_unique<SandboxPlacementAdNetwork>(time, m_screen, std::move(config.placement));
  m_unit = std::make_unique<SandboxUnitAdNetwork>(time, m_screen, std::move(config.unit));
}

AdNetworks::~AdNetworks() = default;

void AdNetworks::SetNetworks(std::unique_ptr<PlacementAdNetwork> placement,
                             std::unique_ptr<UnitAdNetwork> unit) {
  // A replaced SandboxPlacementAdNetwork clears its source's adverts off the screen as it goes,
  // including any the newcomer had already put up.
  if (placement) m_placement = std::move(placement);
  if (unit) m_unit = std::move(unit);
}

void AdNetworks::Poll() {
  m_placement->Poll();
  m_unit->Poll();
}

}  // namespace rb
