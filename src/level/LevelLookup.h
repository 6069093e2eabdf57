#pragma once

#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace rb {

// Level components find the hub by the object name "Canvas" and the player by the tag
// "Player"; both must exist in every level scene.
inline ScoresControl* FindLevelHub(Scene& scene) {
  GameObject* canvas = scene.Find("Canvas");
  return canvas ? canvas->GetComponent<ScoresControl>() : nullptr;
}

inline ThirdPersonCharacter* FindLevelPlayer(Scene& scene) {
  GameObject* player = scene.FindWithTag("Player");
  return player ? player->GetComponent<ThirdPersonCharacter>() : nullptr;
}

}  // namespace rb
