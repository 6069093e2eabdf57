/*
 * On touching the player, tells physics to ignore the pair from then on. OnEnable must find a
 * Collider on this object first, because the collision handler dereferences ownCollider.
 */
#include "level/PlayerAttackTrig.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "state/GameNames.h"

namespace rb {

void PlayerAttackTrig::OnEnable() { ownCollider = gameObject().GetComponent<Collider>(); }

void PlayerAttackTrig::OnCollisionEnter(Collision& collision) {
  if (collision.collider && collision.collider->gameObject().CompareTag(tags::kPlayer))
    engine().physics().IgnoreCollision(*collision.collider, *ownCollider);
}

}  // namespace rb
