#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace rb {

class Engine;
class Scene;
class ScoresControl;
class ThirdPersonCharacter;

/// Remembers the objects every level component looks up at its start (the hub named "Canvas",
/// the object tagged "Player", the main camera), so that a level of N enemies searches its
/// objects a few times rather than a few times per enemy. The level has one of each, so a
/// remembered object is the answer for as long as it is alive, active in the asked scene and
/// still so named or tagged; otherwise the scene is searched again. An engine service, put in
/// place by the first lookup; main thread only.
class LevelLinks {
 public:
  /// The engine's instance, installed on first use.
  static LevelLinks& Of(Engine& engine);

  /// The first active object named "Canvas" in `scene`, or nullptr.
  GameObject* Hub(Scene& scene);
  /// The first active object tagged "Player" in `scene`, or nullptr.
  GameObject* Player(Scene& scene);
  /// The first active object tagged "MainCamera" in `scene`, or nullptr.
  GameObject* MainCamera(Scene& scene);

 private:
  Handle<GameObject> m_hub;
  Handle<GameObject> m_player;
  Handle<GameObject> m_camera;
};

}  // namespace rb
