#pragma once

#include <string>
#include <string_view>

#include "level/LevelLinks.h"
#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/LogText.h"
#include "state/GameNames.h"

namespace rb {

// Level components find the hub by its object name and the player by its tag; both must exist in
// every level scene. The lookups are remembered for the scene (LevelLinks), since every enemy,
// captive and volume asks at its start.
inline ScoresControl* FindLevelHub(Scene& scene) {
  GameObject* canvas = LevelLinks::Of(scene.engine()).Hub(scene);
  return canvas ? canvas->GetComponent<ScoresControl>() : nullptr;
}

inline ThirdPersonCharacter* FindLevelPlayer(Scene& scene) {
  GameObject* player = LevelLinks::Of(scene.engine()).Player(scene);
  return player ? player->GetComponent<ThirdPersonCharacter>() : nullptr;
}

/// Scene setting that marks the scratch scene where the asset check builds one template alone:
/// the hub and the player a template needs come from the scenes that place it, whose own checks
/// see them.
inline constexpr std::string_view kTemplateOnlyScene = "templateOnly";

/// The load error of a level component whose scene lacks what it needs (`needsHub`: an active
/// "Canvas" object with ScoresControl; `needsPlayer`: an active object tagged "Player" with
/// ThirdPersonCharacter); empty when nothing is missing. For the components' CheckData, so that a
/// scene that would crash at its start fails to load (and --check-assets) instead.
inline std::string MissingLevelLinks(const Component& component, bool needsHub, bool needsPlayer) {
  Scene& scene = component.scene();
  if (scene.Flag(kTemplateOnlyScene, false)) return {};
  std::string missing;
  if (needsHub && !FindLevelHub(scene))
    missing = "the level's hub (an active object \"" + std::string(objects::kLevelHub) +
              "\" with ScoresControl)";
  if (needsPlayer && !FindLevelPlayer(scene)) {
    if (!missing.empty()) missing += " and ";
    missing += "the player (an active object tagged \"" + std::string(tags::kPlayer) +
               "\" with ThirdPersonCharacter)";
  }
  if (missing.empty()) return {};
  return "\"" + LogText(component.gameObject().Path()) + "\" needs " + missing + " in its scene";
}

}  // namespace rb
