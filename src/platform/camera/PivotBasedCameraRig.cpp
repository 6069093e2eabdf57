/*
 * Finds a rig's camera and pivot once, keeps its target current by tag, and passes the movement to
 * the derived class's FollowTarget in the physics step or the late update.
 */
#include "platform/camera/PivotBasedCameraRig.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Fields.h"

namespace rb {

void PivotBasedCameraRig::Describe(Fields& f) {
  f.Value("updateType", updateType);
  f.Value("targetTag", targetTag);
}

void PivotBasedCameraRig::SetUpRig() {
  if (m_rigSetUp) return;
  // Set before the search, so a rig without a camera is not searched again and both pointers stay
  // null.
  m_rigSetUp = true;
  if (Camera* cam = gameObject().GetComponentInChildren<Camera>(true)) {
    m_cam = &cam->transform();
    m_pivot = m_cam->Parent();
  }
}

void PivotBasedCameraRig::Awake() { SetUpRig(); }

void PivotBasedCameraRig::RefreshTarget() {
  GameObject* t = m_target.Get();
  // An active target is kept even if its tag differs.
  if (!targetTag.empty() && (!t || !t->activeSelf())) m_target = scene().FindWithTag(targetTag);
}

void PivotBasedCameraRig::Start() { RefreshTarget(); }

void PivotBasedCameraRig::FixedUpdate() {
  RefreshTarget();
  if (updateType == "FixedUpdate") FollowTarget(engine().time().DeltaTime());
}

void PivotBasedCameraRig::LateUpdate() {
  if (updateType != "LateUpdate") return;
  RefreshTarget();
  FollowTarget(engine().time().DeltaTime());
}

}  // namespace rb
