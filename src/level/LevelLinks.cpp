/*
 * Answers lookups from a remembered handle when the object still fits, and otherwise searches the
 * scene and remembers the result. A failed search stores null, so the next call searches again.
 */
#include "level/LevelLinks.h"

#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "state/GameNames.h"

namespace rb {

namespace {

// The scene comparison keeps an object from another scene from answering for this one.
bool StillAnswers(const GameObject* o, const Scene& scene) {
  return o && &o->scene() == &scene && o->activeInHierarchy();
}

// The remembered object while it still answers to `tag`, else the scene's first one (then
// remembered).
GameObject* Tagged(Handle<GameObject>& remembered, Scene& scene, std::string_view tag) {
  GameObject* o = remembered.Get();
  if (StillAnswers(o, scene) && o->CompareTag(tag)) return o;
  o = scene.FindWithTag(tag);
  remembered = o;
  return o;
}

}  // namespace

LevelLinks& LevelLinks::Of(Engine& engine) {
  if (LevelLinks* links = engine.Find<LevelLinks>()) return *links;
  return engine.Install(std::make_unique<LevelLinks>());
}

GameObject* LevelLinks::Hub(Scene& scene) {
  GameObject* o = m_hub.Get();
  // The name is checked again because an object can be renamed after it was remembered.
  if (StillAnswers(o, scene) && o->name() == objects::kLevelHub) return o;
  o = scene.Find(objects::kLevelHub);
  m_hub = o;
  return o;
}

GameObject* LevelLinks::Player(Scene& scene) { return Tagged(m_player, scene, tags::kPlayer); }

GameObject* LevelLinks::MainCamera(Scene& scene) {
  return Tagged(m_camera, scene, tags::kMainCamera);
}

}  // namespace rb
