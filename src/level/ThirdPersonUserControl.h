#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class FreeLookCam;
class ThirdPersonCharacter;

/// Reads the on-screen controls and drives the character once a physics step, moving
/// relative to the main camera; latches button presses so none is lost between steps.
class ThirdPersonUserControl : public Component {
 public:
  static constexpr const char* kNoCameraWarning =
      "Warning: no main camera found. Third person character needs a Camera tagged "
      "\"MainCamera\", for camera-relative controls.";

  ThirdPersonCharacter* m_Player = nullptr;
  Transform* m_CameraTransform = nullptr;
  Vec3 m_CameraForward{0, 0, 0};
  Vec3 m_MoveVector{0, 0, 0};
  bool m_JumpLatch = false;
  bool m_AttackLatch = false;
  bool m_Attack2Latch = false;
  FreeLookCam* m_FreeLookCam = nullptr;

  /// The camera rig takes the saved look sensitivity.
  void UpdateSensitivity();
  /// Scheme switching lives in the level controller; these exist for scene bindings.
  void SetJoystickControl() {}
  void SetSwipeControl() {}

  void Describe(Fields& f) override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace rb
