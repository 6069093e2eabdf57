#pragma once

#include "platform/core/Component.h"

namespace rb {

class ScoresControl;
class ThirdPersonCharacter;

/// A heal place: standing in its volume opens the level's heal window (whose video heals).
class HealPlaceScript : public Component {
 public:
  ThirdPersonCharacter* player = nullptr;
  ScoresControl* scoresControl = nullptr;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace rb
