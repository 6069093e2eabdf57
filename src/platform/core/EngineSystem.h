#pragma once

namespace rb {

class Scene;

/// An engine module that takes part in the frame loop: HTTP, ads, virtual input, physics,
/// navigation, animation, and a front end's event pump, drawing and audio. Owned by the
/// engine; each hook is called at its named point of Engine::Step, systems in the order
/// they were added. A system overrides only the points it needs.
///
/// The frame, in order:
///   BeginFrame        before anything else (a front end pumps window and device events)
///   -- Awake/OnEnable of new objects, Start --
///   per physics step: -- FixedUpdate --, FixedStep, AfterFixedStep
///   PublishInput      virtual input publishes what was written since the last frame
///   -- Update --
///   AfterUpdate       completions delivered before routines resume (HTTP, ad callbacks)
///   -- routines waiting for a frame or seconds, then scheduled calls --
///   AfterRoutines     agents move (navigation)
///   Animate           animators advance, root motion applies
///   -- LateUpdate --
///   Draw              the front end draws and plays what the frame holds
///   -- routines waiting for the end of the frame --
///   EndFrame          after destroys and a requested scene load
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After a scene has been built and brought to life (navmesh builds, body creation).
  virtual void OnSceneLoaded(Scene& scene) {}
  /// First thing in a frame, before any component hook.
  virtual void BeginFrame(Scene& scene) {}
  /// Inside each physics step, after every FixedUpdate: advance the world by `dt` seconds.
  virtual void FixedStep(Scene& scene, float dt) {}
  /// After each physics step: deliver trigger and collision callbacks.
  virtual void AfterFixedStep(Scene& scene) {}
  /// After the physics steps, before Update: input written since the last frame publishes.
  virtual void PublishInput(Scene& scene) {}
  /// After Update, before routines resume: completions that routines may be waiting for.
  virtual void AfterUpdate(Scene& scene) {}
  /// After routines and scheduled calls; `dt` is the frame's scaled delta.
  virtual void AfterRoutines(Scene& scene, float dt) {}
  /// Animators advance by the frame's scaled delta; root motion applies.
  virtual void Animate(Scene& scene, float dt) {}
  /// After LateUpdate: the front end draws.
  virtual void Draw(Scene& scene) {}
  /// The frame's last point, after destroys and a requested scene load (`scene` is the
  /// scene that is current now).
  virtual void EndFrame(Scene& scene) {}
};

}  // namespace rb
