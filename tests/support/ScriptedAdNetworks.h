#pragma once

#include <memory>
#include <utility>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "support/ScriptedPlacementAdNetwork.h"
#include "support/ScriptedUnitAdNetwork.h"

namespace rb::test {

/// Gives `engine` a fresh pair of scripted networks in place of the ones it had, and returns
/// them for the test to drive. The engine owns them: the pointers hold until it is reset or
/// handed other networks. Use as `std::tie(placement, unit) = InstallScriptedAdNetworks(...)`.
inline std::pair<ScriptedPlacementAdNetwork*, ScriptedUnitAdNetwork*> InstallScriptedAdNetworks(
    Engine& engine) {
  auto placement = std::make_unique<ScriptedPlacementAdNetwork>();
  auto unit = std::make_unique<ScriptedUnitAdNetwork>();
  std::pair<ScriptedPlacementAdNetwork*, ScriptedUnitAdNetwork*> installed{placement.get(),
                                                                           unit.get()};
  engine.ads().SetNetworks(std::move(placement), std::move(unit));
  return installed;
}

}  // namespace rb::test
