#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rb {

class ScoresControl;
class ThirdPersonCharacter;

/// A trigger volume of the level that reacts to the player walking in and out (chests, heal
/// places). Finds the level's hub and player at scene start.
class PlayerVolume : public Component {
 public:
  ThirdPersonCharacter* player = nullptr;
  ScoresControl* scoresControl = nullptr;

  /// Refuses a scene without the level's hub or player.
  std::string CheckData() const override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  virtual void PlayerEntered() = 0;
  virtual void PlayerLeft() = 0;
};

}  // namespace rb
