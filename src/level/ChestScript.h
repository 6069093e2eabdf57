#pragma once

#include "level/PlayerVolume.h"

namespace rb {

/// A chest: standing in its volume opens the level's chest window, whose video button
/// offers its reward once.
class ChestScript : public PlayerVolume {
 protected:
  void PlayerEntered() override;
  void PlayerLeft() override;
};

}  // namespace rb
