/*
 * Runs a controller's state machine and turns the playing states into a root motion for each step.
 * The setters write into a float array parallel to the controller's parameter list. Advance reads
 * it: it moves the clocks, ends a blend that has run out, takes at most one transition, then
 * computes displacement and turn. None of this happens until SetController has found a controller;
 * Awake calls it for a name that was written straight into the field.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/core/Fields.h"

namespace rb {

namespace {

// NaN needs its own test: `v < 0` is false for it, so it would pass through.
float NonNegative(float v) { return std::isnan(v) || v < 0 ? 0.0f : v; }

}  // namespace

// Everything is reset even when the lookup fails: values and state numbers index into the
// controller's lists, so leftovers from an earlier controller could point outside the new one.
void Animator::SetController(std::string name) {
  m_controllerName = std::move(name);
  m_controller =
      m_controllerName.empty() ? nullptr : engine().animation().Controller(m_controllerName);
  m_values.clear();
  m_dampVelocities.clear();
  m_current = {};
  m_previous = {};
  m_blendDuration = m_blendElapsed = 0;
  ClearMotion();
  if (!m_controller) return;
  for (const auto& p : m_controller->parameters()) m_values.push_back(p.defaultValue);
  m_dampVelocities.assign(m_values.size(), 0.0f);
  m_current.state = m_controller->defaultState();
}

// Finds the value slot for a name, or -1 when the name is unknown or its type is not the wanted
// one, so callers need a single test. The warning key joins controller and parameter name, so many
// animators sharing a controller log a given name once between them.
int Animator::ParameterIndex(std::string_view name, bool wantFloat, bool warn) const {
  if (!m_controller) return -1;  // the failed load already logged its error
  const int index = m_controller->FindParameter(name);
  const std::string& owner = m_controller->name();
  if (index < 0) {
    if (warn)
      engine().animation().WarnOnce(
          owner + "\n" + std::string(name),
          "Animator controller \"" + owner + "\" has no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const bool isFloat = m_controller->parameters()[static_cast<std::size_t>(index)].type ==
                       AnimatorController::ParameterType::Float;
  if (isFloat != wantFloat) {
    if (warn)
      engine().animation().WarnOnce(
          owner + "\n" + std::string(name),
          "Animator controller \"" + owner + "\": parameter \"" + std::string(name) + "\" is a " +
              (isFloat ? "float" : "bool") + ", not a " + (wantFloat ? "float" : "bool"));
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ParameterIndex(name, true, true);
  if (i < 0) return;
  m_values[static_cast<std::size_t>(i)] = value;
  // A velocity left from earlier damping would carry the next damped call away from the value just
  // set.
  m_dampVelocities[static_cast<std::size_t>(i)] = 0;
}

void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  const int i = ParameterIndex(name, true, true);
  if (i < 0) return;
  const auto slot = static_cast<std::size_t>(i);
  // SmoothDamp continues from the velocity of the previous call and stores the new one in the same
  // slot.
  m_values[slot] = SmoothDamp(m_values[slot], target, m_dampVelocities[slot], dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, true, true);
  return i < 0 ? 0.0f : m_values[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, false, true);
  // Bools share the float array, where conditions and root motion terms read them as numbers.
  if (i >= 0) m_values[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, false, true);
  return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0;
}

std::string_view Animator::CurrentStateName() const {
  if (!m_controller || m_current.state < 0) return {};
  return m_controller->states()[static_cast<std::size_t>(m_current.state)].name;
}

bool Animator::IsInState(std::string_view name) const {
  return m_controller && m_current.state >= 0 && CurrentStateName() == name;
}

float Animator::NormalizedTime() const {
  if (!m_controller || m_current.state < 0) return 0;
  // The reader accepts only lengths above 0, so a controller read from JSON cannot cause a
  // division by zero here. A looping state of length 2 at time 5 gives 2.5.
  return m_current.time / m_controller->states()[static_cast<std::size_t>(m_current.state)].length;
}

// Scene loading writes the raw field, so the reader sanitizes as well as the setter.
float Animator::speed() const { return NonNegative(m_speed); }
void Animator::SetSpeed(float speed) { m_speed = NonNegative(speed); }

float Animator::BlendWeight() const {
  if (!IsInTransition() || m_blendDuration <= 0) return 1;
  return std::clamp(m_blendElapsed / m_blendDuration, 0.0f, 1.0f);
}

void Animator::AdvancePlayback(Playback& playback, float step) const {
  const auto& state = m_controller->states()[static_cast<std::size_t>(playback.state)];
  playback.time += step * state.speed;
  // Stopping exactly at the length lets an exitTime of 1 be reached.
  if (!state.loop) playback.time = std::min(playback.time, state.length);
}

// All conditions must hold, together with the exit time if there is one: 0.8 on a state of length
// 2 opens at 1.6 seconds of state time. A transition from any state back to the current one is
// refused unless it allows that, or it would restart the state each step while its conditions
// hold.
bool Animator::TransitionReady(int index) const {
  using Test = AnimatorController::Condition::Test;
  const auto& tr = m_controller->transitions()[static_cast<std::size_t>(index)];
  if (tr.from == AnimatorController::kAnyState) {
    if (tr.to == m_current.state && !tr.canTransitionToSelf) return false;
  } else if (tr.from != m_current.state) {
    return false;
  }
  if (tr.exitTime >= 0 && NormalizedTime() < tr.exitTime) return false;
  for (const auto& c : tr.conditions) {
    const float v = m_values[static_cast<std::size_t>(c.parameter)];
    const bool holds = c.test == Test::Greater  ? v > c.threshold
                       : c.test == Test::Less   ? v < c.threshold
                       : c.test == Test::IsTrue ? v != 0
                                                : v == 0;
    if (!holds) return false;
  }
  return true;
}

void Animator::StartState(int state, float blend) {
  // A transition during a blend drops the older source: only two states ever mix.
  if (blend > 0) {
    // Saved before m_current is overwritten, with its time, so the old state plays on from where
    // it was during the blend.
    m_previous = m_current;
    m_blendDuration = blend;
  } else {
    m_previous = {};
    m_blendDuration = 0;
  }
  m_blendElapsed = 0;
  m_current = {state, 0};
}

void Animator::ClearMotion() {
  m_deltaPosition = Vec3(0, 0, 0);
  m_deltaRotation = IdentityQuat();
  m_velocity = Vec3(0, 0, 0);
}

// Motion is cleared first, so each early return leaves zero motion and not that of the previous
// step.
void Animator::Advance(float deltaTime) {
  ClearMotion();
  if (!m_controller || m_current.state < 0) return;
  const float dt = NonNegative(deltaTime);
  const float step = dt * speed();

  // Clocks move before the transitions are tried, so exit times are compared with the time reached
  // in this step.
  AdvancePlayback(m_current, step);
  if (IsInTransition()) {
    AdvancePlayback(m_previous, step);
    // The blend uses the scaled step too: at speed 0 it freezes together with the states.
    m_blendElapsed += step;
    if (m_blendElapsed >= m_blendDuration) m_previous = {};
  }

  // The first ready transition wins, so list order is priority. The loop must stop after
  // StartState, because the list belongs to the state just left. The new state begins at time 0
  // and is not advanced until the next step.
  for (const int i : m_controller->TransitionsFrom(m_current.state)) {
    if (!TransitionReady(i)) continue;
    const auto& tr = m_controller->transitions()[static_cast<std::size_t>(i)];
    StartState(tr.to, tr.blend);
    break;
  }

  // Transitions are still taken when no time passes; only the motion is skipped, which also keeps
  // the division by dt below valid.
  if (dt <= 0) return;
  // Motion is scaled by dt and not by step, so the playback speed affects clocks and blends but
  // not the distance moved.
  auto root = m_controller->RootVelocityOf(m_current.state, m_values);
  if (IsInTransition()) {
    const auto from = m_controller->RootVelocityOf(m_previous.state, m_values);
    const float w = BlendWeight();
    // Linear mix: going from 2 to 6 units per second, 0.05 s into a 0.2 s blend, the weight is
    // 0.25 and the result 3. A blend that has just started has weight 0 and moves purely as the
    // old state.
    root.velocity = from.velocity + (root.velocity - from.velocity) * w;
    root.angularVelocity = from.angularVelocity + (root.angularVelocity - from.angularVelocity) * w;
  }
  // Most states stand still: no motion leaves the cleared values and skips the world rotation.
  if (root.velocity != Vec3(0, 0, 0)) {
    m_deltaPosition = transform().Rotation() * (root.velocity * dt);
    m_velocity = m_deltaPosition / dt;
  }
  if (const float turn = root.angularVelocity * dt; turn != 0)
    m_deltaRotation = AngleAxis(turn, kUp);
}

void Animator::Describe(Fields& f) {
  f.Value("controller", m_controllerName);
  f.Value("applyRootMotion", m_applyRootMotion);
  f.Value("speed", m_speed);
}

void Animator::Awake() {
  m_speed = NonNegative(m_speed);
  // A controller already set under this name is kept, so parameters written before Awake survive.
  if (!m_controller || m_controller->name() != m_controllerName) SetController(m_controllerName);
}

void Animator::OnEnable() { engine().animation().Add(*this); }

// Clearing the motion keeps readers from seeing the last step's values while disabled. State,
// clocks and parameters stay, so enabling again resumes where playback stopped.
void Animator::OnDisable() {
  engine().animation().Remove(*this);
  ClearMotion();
}

}  // namespace rb
