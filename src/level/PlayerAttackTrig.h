#pragma once

#include "platform/core/Component.h"

namespace rb {

/// Keeps an object the player carries from colliding with the player's own body: after the
/// first physical contact with the player the pair is ignored for the rest of the scene.
class PlayerAttackTrig : public Component {
 public:
  Collider* ownCollider = nullptr;

  void OnEnable() override;
  void OnCollisionEnter(Collision& collision) override;
};

}  // namespace rb
