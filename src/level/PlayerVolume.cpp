/*
 * Looks up hub and player once in Awake, then passes trigger events from Player-tagged colliders
 * to the subclass hooks. Both pointers are checked first, so the hooks may use them unchecked.
 */
#include "level/PlayerVolume.h"

#include "level/LevelLookup.h"
#include "platform/physics/Collider.h"
#include "state/GameNames.h"

namespace rb {

std::string PlayerVolume::CheckData() const { return MissingLevelLinks(*this, true, true); }

void PlayerVolume::Awake() {
  scoresControl = FindLevelHub(scene());
  player = FindLevelPlayer(scene());
}

void PlayerVolume::OnTriggerEnter(Collider& other) {
  if (scoresControl && player && other.gameObject().CompareTag(tags::kPlayer)) PlayerEntered();
}

void PlayerVolume::OnTriggerExit(Collider& other) {
  if (scoresControl && player && other.gameObject().CompareTag(tags::kPlayer)) PlayerLeft();
}

}  // namespace rb
