#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rb {

class Camera;

/// Base of camera rigs made of a root that follows a target, a pivot (the camera's parent)
/// and the camera. When `targetTag` is set, finds the object with that tag as its target at
/// start and again whenever the target is gone or inactive; calls FollowTarget once a physics
/// step (or after all frame updates, when `updateType` is "LateUpdate").
class PivotBasedCameraRig : public Component {
 public:
  /// "FixedUpdate" (default) or "LateUpdate".
  std::string updateType = "FixedUpdate";
  /// Tag of the object to follow; empty: no automatic target, only what SetTarget gives.
  std::string targetTag;

  void Describe(Fields& f) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  GameObject* Target() const { return m_target.Get(); }
  void SetTarget(GameObject* target) { m_target = target; }
  Transform* CameraTransform() const { return m_cam; }
  Transform* Pivot() const { return m_pivot; }

 protected:
  /// Moves the rig toward the target; `deltaTime` is the step's (or frame's) length.
  virtual void FollowTarget(float deltaTime) = 0;
  /// Finds the camera among the rig's descendants and takes its parent as the pivot.
  void SetUpRig();

 private:
  void RefreshTarget();

  Handle<GameObject> m_target;
  Transform* m_cam = nullptr;
  Transform* m_pivot = nullptr;
  bool m_rigSetUp = false;
};

}  // namespace rb
