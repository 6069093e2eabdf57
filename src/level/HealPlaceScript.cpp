/*
 * Shows the heal window while the player stands in the volume and records this place as the
 * player's current one.
 */
#include "level/HealPlaceScript.h"

#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"

namespace rb {

void HealPlaceScript::PlayerEntered() {
  scoresControl->OpenHealWindow();
  player->m_CurrentHealPlace = this;
}

void HealPlaceScript::PlayerLeft() {
  scoresControl->CloseHealWindow();
  player->m_CurrentHealPlace = nullptr;
}

}  // namespace rb
