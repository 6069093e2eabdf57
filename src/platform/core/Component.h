#pragma once

#include <string>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rb {

class Engine;
class Scene;
class GameObject;
class Transform;
class Fields;
class Collider;
struct Collision;

/// Base of every component. A component overrides only the hooks it uses; the engine calls
/// them on the main thread in the frame order of Engine::Step.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  /// The component's own switch; a disabled component gets no Update and no OnEnable.
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: the component is running.
  bool IsActiveAndEnabled() const { return m_running; }

  /// Inspector fields and button handlers, described once for scene files and tools.
  virtual void Describe(Fields& fields) {}
  /// Called once its scene or template has been built and every reference wired, before
  /// anything wakes: a component whose data cannot work (a model without a clip its animator
  /// needs, a level component without its level) says why; the load fails with that line.
  virtual std::string CheckData() const { return {}; }

  // Hooks. Awake runs once, when the object is first active in a loaded or instantiated
  // scene; Start once, before the first Update, after every Awake of its scene.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { DropHook(kHookFixedUpdate); }
  virtual void Update() { DropHook(kHookUpdate); }
  virtual void LateUpdate() { DropHook(kHookLateUpdate); }
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(Collision& collision) {}
  /// Root motion: called after the animator advances; a component that overrides it takes
  /// over the root displacement (the animator then moves nothing itself).
  virtual void OnAnimatorMove() { DropHook(kHookAnimatorMove); }
  /// True while the component's own OnAnimatorMove is in use (for the animator).
  bool HandlesAnimatorMove() const { return (m_hooks & kHookAnimatorMove) != 0; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Starts a routine owned by this component; its first step runs before this returns.
  /// Refused (with an error line) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls `fn` once after `delay` seconds of game time; dies with the component.
  void Invoke(double delay, std::function<void()> fn);
  /// Calls `fn` after `delay` seconds, then every `period` seconds of game time.
  void InvokeRepeating(double delay, double period, std::function<void()> fn);
  void CancelInvokes();

  /// Shorthands for the scene's destroy, at the end of the frame (after `delay` game seconds).
  void Destroy(GameObject* object, double delay = 0) const;
  void Destroy(Component* component, double delay = 0) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Routines;

  // A hook bit is cleared the first time the base (empty) version runs, so the frame loop
  // stops calling hooks a component does not override.
  static constexpr std::uint8_t kHookFixedUpdate = 1;
  static constexpr std::uint8_t kHookUpdate = 2;
  static constexpr std::uint8_t kHookLateUpdate = 4;
  static constexpr std::uint8_t kHookAnimatorMove = 8;
  static constexpr std::uint8_t kFrameHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;

  void Attach(GameObject& owner);
  void EnsureAwake();
  void SetRunning(bool running);
  void DropHook(std::uint8_t hook);
  // The frame hooks the scene's update list should call on this component now; the scene
  // keeps a copy per entry, refreshed through SyncDispatch whenever an input changes.
  std::uint8_t DueHooks() const {
    return m_running && m_started ? (m_hooks & kFrameHooks) : std::uint8_t{0};
  }
  void SyncDispatch();

  GameObject* m_gameObject = nullptr;
  std::vector<std::uint32_t> m_routines;  // routine slots this component owns
  std::uint32_t m_invokeEpoch = 0;
  std::uint32_t m_sceneIndex = UINT32_MAX;  // entry in the scene's update list
  std::uint8_t m_hooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate | kHookAnimatorMove;
  bool m_enabled = true;
  bool m_running = false;
  bool m_awoken = false;
  bool m_started = false;
  bool m_destroyPending = false;
  bool m_dead = false;
};

}  // namespace rb
