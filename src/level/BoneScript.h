#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rb {

class Rigidbody;
class TeacherAI;
class ThirdPersonCharacter;

/// Marks an enemy's body part; it only remembers its enemy, body and the player.
class BoneScript : public Component {
 public:
  TeacherAI* owner = nullptr;
  Rigidbody* physicsBody = nullptr;
  ThirdPersonCharacter* player = nullptr;

  /// Refuses a scene without the player.
  std::string CheckData() const override;
  void Start() override;
};

}  // namespace rb
