#pragma once

#include "ads/ADSControl.h"
#include "level/ScoresControl.h"
#include "menu/MainMenuScript.h"

namespace rb::test {

/// Puts the game's program-wide statics back to their start-of-program values, so that each
/// test sees a fresh program.
inline void ResetGameStatics() {
  ScoresControl::controlsReady = false;
  ScoresControl::rewardedPlacementId = ScoresControl::kRewardedPlacement;
  MainMenuScript::selectedLevel = 0;
  MainMenuScript::rewardedPlacementId = MainMenuScript::kRewardedPlacement;
  ADSControl::ResetStatics();
}

}  // namespace rb::test
