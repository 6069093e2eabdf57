/*
 * Hurts the player on touch and then rests the attack box for the owner's cooldown. Start must
 * have found the box and the TeacherAI, since the other methods use both unchecked.
 */
#include "level/AttackTrig.h"

#include "level/TeacherAI.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "state/GameNames.h"

namespace rb {

void AttackTrig::Start() {
  attackBox = gameObject().GetComponent<BoxCollider>();
  owner = gameObject().GetComponentInParent<TeacherAI>(true);
}

void AttackTrig::Update() {
  if (owner->isDead) attackBox->SetEnabled(false);
}

void AttackTrig::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kPlayer) || owner->gotHit) return;
  player = other.gameObject().GetComponent<ThirdPersonCharacter>();
  player->GotHit(owner->enemyDamage);
  StartRoutine(AttackCooldown());
}

// The box stays on until the second end of frame, then is off for attackCooldown seconds. A dead
// owner ends the routine before it can switch the box on again.
Routine AttackTrig::AttackCooldown() {
  if (owner->isDead) {
    attackBox->SetEnabled(false);
    co_return;
  }
  co_await EndOfFrame();
  co_await EndOfFrame();
  attackBox->SetEnabled(false);
  co_await Seconds(owner->attackCooldown);
  attackBox->SetEnabled(true);
}

}  // namespace rb
