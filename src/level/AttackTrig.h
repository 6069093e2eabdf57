#pragma once

#include "platform/core/Component.h"

namespace rb {

class BoxCollider;
class TeacherAI;
class ThirdPersonCharacter;

/// An enemy's attack volume: hurts the player it touches while it is on and its enemy is not
/// staggered, then goes off for the enemy's cooldown.
class AttackTrig : public Component {
 public:
  ThirdPersonCharacter* player = nullptr;
  TeacherAI* owner = nullptr;
  BoxCollider* attackBox = nullptr;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine AttackCooldown();
};

}  // namespace rb
