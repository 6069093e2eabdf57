#pragma once

#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/GameNames.h"

namespace rb {

// Level components find the hub by its object name and the player by its tag; both must exist in
// every level scene.
inline ScoresControl* FindLevelHub(Scene& scene) {
  GameObject* canvas = scene.Find(objects::kLevelHub);
  return canvas ? canvas->GetComponent<ScoresControl>() : nullptr;
}

inline ThirdPersonCharacter* FindLevelPlayer(Scene& scene) {
  GameObject* player = scene.FindWithTag(tags::kPlayer);
  return player ? player->GetComponent<ThirdPersonCharacter>() : nullptr;
}

}  // namespace rb
