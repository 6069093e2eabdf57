#pragma once

namespace rb {

class Scene;

/// An engine module that takes part in the frame loop (physics, navigation, animation, a
/// front end). Owned by the engine; each hook is called at its place in Engine::Step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After a scene has been built and brought to life (navmesh builds, body creation).
  virtual void OnSceneLoaded(Scene& scene) {}
  /// Inside each physics step, after every FixedUpdate: advance the world by `dt` seconds.
  virtual void FixedStep(Scene& scene, float dt) {}
  /// After each physics step: deliver trigger and collision callbacks.
  virtual void AfterFixedStep(Scene& scene) {}
  /// After Update, routines and scheduled calls: agents move (navigation).
  virtual void AfterUpdate(Scene& scene, float dt) {}
  /// Step 5: animators advance and root motion applies.
  virtual void Animate(Scene& scene, float dt) {}
  /// After LateUpdate: the front end draws.
  virtual void Draw(Scene& scene) {}
};

}  // namespace rb
