#include "level/LevelLinks.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "state/GameNames.h"

namespace rb {

namespace {

bool StillAnswers(const GameObject* o, const Scene& scene) {
  return o && &o->scene() == &scene && o->activeInHierarchy();
}

}  // namespace

LevelLinks& LevelLinks::Of(Engine& engine) {
  if (LevelLinks* links = engine.Find<LevelLinks>()) return *links;
  return engine.Install(std::make_unique<LevelLinks>());
}

GameObject* LevelLinks::Hub(Scene& scene) {
  GameObject* o = m_hub.Get();
  if (StillAnswers(o, scene) && o->name() == objects::kLevelHub) return o;
  o = scene.Find(objects::kLevelHub);
  m_hub = o;
  return o;
}

GameObject* LevelLinks::Player(Scene& scene) {
  GameObject* o = m_player.Get();
  if (StillAnswers(o, scene) && o->CompareTag(tags::kPlayer)) return o;
  o = scene.FindWithTag(tags::kPlayer);
  m_player = o;
  return o;
}

GameObject* LevelLinks::MainCamera(Scene& scene) {
  GameObject* o = m_camera.Get();
  if (StillAnswers(o, scene) && o->CompareTag(tags::kMainCamera)) return o;
  o = scene.FindWithTag(tags::kMainCamera);
  m_camera = o;
  return o;
}

}  // namespace rb
