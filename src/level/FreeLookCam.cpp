/*
 * Turns and moves the camera rig in two separate steps. Update turns the look axes into a yaw and
 * a pitch angle: yaw goes on the rig's own transform, pitch on the pivot, so the two never mix in
 * one rotation. FollowTarget moves only the rig's position.
 */
#include "level/FreeLookCam.h"

#include <algorithm>
#include <limits>

#include "level/ScoresControl.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Rotation.h"
#include "platform/core/Fields.h"

namespace rb {

namespace {
// Degrees per frame at full deflection and sensitivity 1: the look axes turn per frame.
constexpr float kYawPerFrame = 3;
constexpr float kPitchPerFrame = 0.1f;
}  // namespace

void FreeLookCam::Describe(Fields& f) {
  PivotBasedCameraRig::Describe(f);
  f.Value("m_MoveSpeed", m_MoveSpeed);
  f.Value("m_TurnSpeed", m_TurnSpeed);
  f.Value("m_TurnSmoothing", m_TurnSmoothing);
  f.Value("m_TiltMax", m_TiltMax);
  f.Value("m_TiltMin", m_TiltMin);
  f.Value("m_LockCursor", m_LockCursor);
  f.Value("m_VerticalAutoReturn", m_VerticalAutoReturn);
}

// Keeps the pivot's starting angles, because later pitch goals replace only x and take y and z
// from here.
void FreeLookCam::Awake() {
  PivotBasedCameraRig::Awake();
  ApplyCursorMode();
  if (Transform* pivot = Pivot()) {
    m_PivotStartEuler = pivot->EulerAngles();
    m_PivotGoal = pivot->LocalRotation();
  }
  m_RigGoal = transform().LocalRotation();
}

void FreeLookCam::ApplyCursorMode() { engine().app().SetCursorLocked(m_LockCursor); }

void FreeLookCam::Update() {
  HandleRotationMovement();
  if (m_LockCursor && engine().input().GetButtonUp(TouchControls::kPrimaryPointer))
    engine().app().SetCursorLocked(true);
}

void FreeLookCam::OnDisable() { engine().app().SetCursorLocked(false); }

void FreeLookCam::HandleRotationMovement() {
  if (!ScoresControl::controlsReady) return;
  // denorm_min is the smallest positive float, so this holds only for a time scale of zero or
  // less; slow motion still turns.
  if (engine().time().TimeScale() < std::numeric_limits<float>::denorm_min()) return;
  const TouchControls& input = engine().input();
  float x = input.GetAxis("Horizontal");
  float y = input.GetAxis("Vertical");
  // With m_TurnSpeed 1.5, a full deflection adds 1 * 1.5 * 3 = 4.5 degrees each frame.
  m_Yaw += x * m_TurnSpeed * kYawPerFrame;
  m_RigGoal = AngleAxis(m_Yaw, kUp);
  if (m_VerticalAutoReturn) {
    // Pitch follows the stick directly here: with the default tilts, y = 0.5 gives -22.5, y = -0.5
    // gives 37.5, and a released stick gives 0.
    m_Pitch = y > 0 ? -m_TiltMin * std::min(y, 1.0f) : m_TiltMax * std::min(-y, 1.0f);
  } else {
    m_Pitch -= y * m_TurnSpeed * kPitchPerFrame;
    m_Pitch = std::clamp(m_Pitch, -m_TiltMin, m_TiltMax);
  }
  m_PivotGoal = Euler(m_Pitch, m_PivotStartEuler.y, m_PivotStartEuler.z);
  Transform* pivot = Pivot();
  if (m_TurnSmoothing > 0) {
    float t = m_TurnSmoothing * engine().time().DeltaTime();
    if (pivot) pivot->SetLocalRotation(Slerp(pivot->LocalRotation(), m_PivotGoal, t));
    transform().SetLocalRotation(Slerp(transform().LocalRotation(), m_RigGoal, t));
  } else {
    if (pivot) pivot->SetLocalRotation(m_PivotGoal);
    transform().SetLocalRotation(m_RigGoal);
  }
}

void FreeLookCam::FollowTarget(float deltaTime) {
  GameObject* target = Target();
  if (!target) return;
  // Clamped to 1 so that a long frame lands on the target instead of overshooting it.
  float t = std::clamp(deltaTime * m_MoveSpeed, 0.0f, 1.0f);
  transform().SetPosition(Lerp(transform().Position(), target->transform().Position(), t));
}

}  // namespace rb
