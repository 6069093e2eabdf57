#pragma once

#include "platform/core/Component.h"

namespace rb {

class ScoresControl;
class ThirdPersonCharacter;

/// A chest: standing in its volume opens the level's chest window (whose video opens it).
class ChestScript : public Component {
 public:
  ThirdPersonCharacter* player = nullptr;
  ScoresControl* scoresControl = nullptr;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace rb
