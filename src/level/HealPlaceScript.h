#pragma once

#include "level/PlayerVolume.h"

namespace rb {

/// A heal place: standing in its volume opens the level's heal window, whose video button
/// offers its reward once.
class HealPlaceScript : public PlayerVolume {
 protected:
  void PlayerEntered() override;
  void PlayerLeft() override;
};

}  // namespace rb
