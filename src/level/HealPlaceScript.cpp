#include "level/HealPlaceScript.h"

#include "level/LevelLookup.h"
#include "platform/physics/Collider.h"

namespace rb {

void HealPlaceScript::Awake() {
  scoresControl = FindLevelHub(scene());
  player = FindLevelPlayer(scene());
}

void HealPlaceScript::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  scoresControl->OpenHealWindow();
  player->m_CurrentHealPlace = this;
}

void HealPlaceScript::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  scoresControl->CloseHealWindow();
  player->m_CurrentHealPlace = nullptr;
}

}  // namespace rb
