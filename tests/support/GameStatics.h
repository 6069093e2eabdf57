#pragma once

#include "ads/ADSControl.h"
#include "level/ScoresControl.h"

namespace rb::test {

/// Puts the game's program-wide statics back to their start-of-program values, so that each
/// test sees a fresh program.
inline void ResetGameStatics() {
  ScoresControl::controlsReady = false;
  ScoresControl::rewardedPlacementId = ScoresControl::kRewardedPlacement;
  ADSControl::ResetStatics();
}

}  // namespace rb::test
