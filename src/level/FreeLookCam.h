#pragma once

#include "platform/camera/PivotBasedCameraRig.h"
#include "platform/math/Math.h"

namespace rb {

/// The level's camera rig: follows the player and turns by the look axes "Horizontal" and
/// "Vertical", at the saved look sensitivity. Turns only once the level's controls are set
/// up and never while the game is paused.
class FreeLookCam : public PivotBasedCameraRig {
 public:
  float m_MoveSpeed = 1;
  float m_TurnSpeed = 1.5f;
  float m_TurnSmoothing = 0;
  float m_TiltMax = 75;
  float m_TiltMin = 45;
  bool m_LockCursor = false;
  bool m_VerticalAutoReturn = false;
  float m_Yaw = 0;
  float m_Pitch = 0;
  Vec3 m_PivotStartEuler{0, 0, 0};
  Quat m_PivotGoal{1, 0, 0, 0};
  Quat m_RigGoal{1, 0, 0, 0};

  void Describe(Fields& f) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 protected:
  void FollowTarget(float deltaTime) override;

 private:
  void HandleRotationMovement();
  void ApplyCursorMode();
};

}  // namespace rb
