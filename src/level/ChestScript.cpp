/*
 * Shows the chest window while the player stands in the volume and records this chest as the
 * player's current one.
 */
#include "level/ChestScript.h"

#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"

namespace rb {

void ChestScript::PlayerEntered() {
  scoresControl->OpenChestWindow();
  player->m_CurrentChest = this;
}

void ChestScript::PlayerLeft() {
  scoresControl->CloseChestWindow();
  player->m_CurrentChest = nullptr;
}

}  // namespace rb
