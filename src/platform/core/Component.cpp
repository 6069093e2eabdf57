/*
 * Ties a component to its object, scene and engine, and moves it through its life cycle.
 * SetRunning is the one place here that switches it on or off and calls OnEnable or OnDisable;
 * routines and delayed calls are passed to the Routines service with the component as owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"

namespace rb {

Component::~Component() {
  // engine() goes through m_gameObject, so a component that was never attached must not reach it.
  if (m_gameObject && !m_routines.empty()) engine().routines().StopAll(*this);
}

Transform& Component::transform() const { return m_gameObject->transform(); }
Scene& Component::scene() const { return m_gameObject->scene(); }
Engine& Component::engine() const { return m_gameObject->engine(); }

void Component::Attach(GameObject& owner) {
  m_gameObject = &owner;
  Register(owner.engine().objects());
}

void Component::EnsureAwake() {
  if (m_awoken) return;
  // Set before the hook runs, so a nested call from within Awake cannot run it twice.
  m_awoken = true;
  Awake();
}

void Component::SetRunning(bool running) {
  if (running == m_running) return;
  m_running = running;
  // DueHooks depends on m_running, so the scene's copy is refreshed before the hooks run.
  SyncDispatch();
  if (running) {
    OnEnable();
    if (!m_started) scene().QueueStart(*this);
  } else {
    OnDisable();
  }
}

void Component::DropHook(std::uint8_t hook) {
  // With all four bits set (15), dropping kHookUpdate (2) leaves 13.
  m_hooks &= static_cast<std::uint8_t>(~hook);
  SyncDispatch();
}

void Component::SyncDispatch() {
  // Unregistered (between a scene's unload and the next one's adoption) there is no entry.
  if (m_sceneIndex != UINT32_MAX) m_gameObject->scene().SyncDispatch(*this);
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // The switch is already stored; without a live, active object no hook runs now.
  if (m_dead || !m_gameObject->m_live || !m_gameObject->activeInHierarchy()) return;
  SetRunning(enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!m_gameObject->activeInHierarchy() || m_dead) {
    engine().log().Error("Routine not started: object \"" + m_gameObject->name() +
                         "\" is inactive");
    return {};
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

void Component::Invoke(double delay, std::function<void()> fn) {
  engine().routines().Invoke(*this, delay, -1, std::move(fn));
}

void Component::InvokeRepeating(double delay, double period, std::function<void()> fn) {
  // A negative period is raised to 0 because Invoke passes -1 to mean a single call.
  engine().routines().Invoke(*this, delay, period < 0 ? 0 : period, std::move(fn));
}

void Component::CancelInvokes() { engine().routines().CancelInvokes(*this); }

void Component::Destroy(GameObject* object, double delay) const { scene().Destroy(object, delay); }
void Component::Destroy(Component* component, double delay) const {
  scene().Destroy(component, delay);
}

}  // namespace rb
