/*
 * Turns touch input into character commands relative to the camera. Update only collects button
 * presses, while FixedUpdate builds a world-space move from the axes, hands it over with the
 * collected presses and clears them. Awake has to find the character before the first FixedUpdate.
 */
#include "level/ThirdPersonUserControl.h"

#include "level/FreeLookCam.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchControls.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

void ThirdPersonUserControl::Describe(Fields& f) {
  f.Handler("SetJoystickControl", &ThirdPersonUserControl::SetJoystickControl);
  f.Handler("SetSwipeControl", &ThirdPersonUserControl::SetSwipeControl);
  f.Handler("UpdateSensitivity", &ThirdPersonUserControl::UpdateSensitivity);
}

void ThirdPersonUserControl::Awake() {
  if (GameObject* camera = scene().FindWithTag(tags::kMainCamera)) {
    m_CameraTransform = &camera->transform();
    m_FreeLookCam = camera->GetComponentInParent<FreeLookCam>();
  } else {
    engine().log().Warning(kNoCameraWarning);
  }
  m_Player = gameObject().GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::UpdateSensitivity() {
  if (m_FreeLookCam) m_FreeLookCam->m_TurnSpeed = engine().settings().GetFloat(keys::kSensitivity);
}

void ThirdPersonUserControl::Update() {
  const TouchControls& input = engine().input();
  // A latch already set is not polled again, so a later frame without a press cannot erase it.
  if (!m_AttackLatch) m_AttackLatch = input.GetButtonDown("Attack");
  if (!m_Attack2Latch) m_Attack2Latch = input.GetButtonDown("Attack2");
  if (!m_JumpLatch) m_JumpLatch = input.GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
  const TouchControls& input = engine().input();
  float h = input.GetAxis("Horizontal1");
  // While running, forward input is pinned to 1 and the vertical axis is ignored.
  float v = m_Player->m_Running ? 1.0f : input.GetAxis("Vertical1");
  if (m_CameraTransform) {
    Vec3 f = m_CameraTransform->Forward();
    f.y = 0;
    // A camera looking straight up or down leaves almost no horizontal length, so forward becomes
    // zero instead of being divided by nearly nothing.
    float len = glm::length(f);
    m_CameraForward = len < 0.00001f ? Vec3(0) : f / len;
    m_MoveVector = v * m_CameraForward + h * m_CameraTransform->Right();
  } else {
    m_MoveVector = v * kForward + h * kRight;
  }
  // Two attacks latched together suppress the move, and a jump latched with them is dropped below.
  if (!(m_AttackLatch && m_Attack2Latch)) m_Player->Move(m_MoveVector, m_JumpLatch);
  if (m_Attack2Latch) m_Player->Attack2();
  if (m_AttackLatch) m_Player->Attack();
  m_JumpLatch = false;
  m_AttackLatch = false;
  m_Attack2Latch = false;
}

}  // namespace rb
