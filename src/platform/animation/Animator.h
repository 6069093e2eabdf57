#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class AnimatorController;

/// Plays an animator controller on its object: parameters set by scripts drive the state
/// machine, and the playing states give a root motion that moves the object (or that a
/// component's OnAnimatorMove takes over). The Animation system advances every running
/// animator once per frame, after Update and before LateUpdate.
class Animator : public Component {
 public:
  /// One playing state: index into the controller's states (-1: none) and seconds of state
  /// time (already scaled by the playback speeds).
  struct Playback {
    int state = -1;
    float time = 0;
  };

  /// Asset name of the controller (assets/animators/<name>.json).
  const std::string& controllerName() const { return m_controllerName; }
  /// Switches to controller `name`, restarting at its default state with default parameters;
  /// on a missing or broken controller (one error line) the animator does nothing.
  void SetController(std::string name);
  /// The loaded controller, or nullptr.
  const AnimatorController* controller() const { return m_controller; }

  /// Sets a float parameter at once (and stops any damping on it). Unknown names and bool
  /// parameters are ignored, with one warning per name.
  void SetFloat(std::string_view name, float value);
  /// Moves a float parameter toward `target`, critically damped so it arrives in about
  /// `dampTime` seconds without overshoot; call once per frame with the frame's deltaTime.
  void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
  /// The float parameter's value; 0 for unknown names.
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  /// The bool parameter's value; false for unknown names.
  bool GetBool(std::string_view name) const;
  /// Value of parameter `index` of controller() (a bool reads 0 or 1), for a reader that
  /// looked the name up once; `index` must be one of that controller's parameters.
  float ParameterValue(int index) const { return m_values[static_cast<std::size_t>(index)]; }

  /// Name of the state playing (the target while blending); "" without a controller.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const;
  /// Time in the current state divided by its length: a looping state keeps counting past 1
  /// (the integer part counts loops), one that does not loop stops at 1.
  float NormalizedTime() const;

  /// Playback factor on every state, >= 0 (negative and NaN count as 0).
  float speed() const;
  void SetSpeed(float speed);
  /// When on and no component on the object handles OnAnimatorMove, the animator moves and
  /// turns its object by the root motion itself.
  bool applyRootMotion() const { return m_applyRootMotion; }
  void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }

  /// Root displacement of the last update, world units in world space.
  Vec3 DeltaPosition() const { return m_deltaPosition; }
  /// Turn of the last update about the object's own up axis: new rotation = old * this.
  Quat DeltaRotation() const { return m_deltaRotation; }
  /// DeltaPosition divided by the last update's seconds (zero when no time passed).
  Vec3 Velocity() const { return m_velocity; }

  // For drawing a pose: the current state, the state being blended from and the weight.
  Playback CurrentState() const { return m_current; }
  /// The state being blended from; state -1 when no blend is running.
  Playback PreviousState() const { return m_previous; }
  /// Weight of the current state, 0..1; 1 when no blend is running.
  float BlendWeight() const;
  bool IsInTransition() const { return m_previous.state >= 0; }

  /// Advances the state machine by `deltaTime` game seconds and computes the root motion;
  /// called by the Animation system for running animators.
  void Advance(float deltaTime);

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Animation;

  int ParameterIndex(std::string_view name, bool wantFloat, bool warn) const;
  void AdvancePlayback(Playback& playback, float step) const;
  bool TransitionReady(int index) const;
  void StartState(int state, float blend);
  void ClearMotion();

  std::string m_controllerName;
  bool m_applyRootMotion = true;
  float m_speed = 1;

  const AnimatorController* m_controller = nullptr;
  std::vector<float> m_values;          // one per controller parameter; bools are 0 or 1
  std::vector<float> m_dampVelocities;  // SmoothDamp state per parameter, units per second
  Playback m_current;
  Playback m_previous;
  float m_blendDuration = 0;  // seconds
  float m_blendElapsed = 0;   // seconds
  Vec3 m_deltaPosition{0, 0, 0};
  Quat m_deltaRotation{1, 0, 0, 0};
  Vec3 m_velocity{0, 0, 0};
  std::size_t m_registryIndex = static_cast<std::size_t>(-1);  // slot in Animation's list
};

}  // namespace rb
