#include "level/ChestScript.h"

#include "level/LevelLookup.h"
#include "platform/physics/Collider.h"

namespace rb {

void ChestScript::Awake() {
  scoresControl = FindLevelHub(scene());
  player = FindLevelPlayer(scene());
}

void ChestScript::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  scoresControl->OpenChestWindow();
  player->m_CurrentChest = this;
}

void ChestScript::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  scoresControl->CloseChestWindow();
  player->m_CurrentChest = nullptr;
}

}  // namespace rb
