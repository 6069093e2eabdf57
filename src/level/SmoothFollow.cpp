/*
 * Each LateUpdate picks a goal from the target's position, copied or damped, restores the locked
 * axes and moves the object to it along an arc around the world origin. The damping velocity is
 * carried from frame to frame. Separately, Update flips one object's visibility on a key press.
 */
#include "level/SmoothFollow.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Rotation.h"
#include "platform/core/Fields.h"

namespace rb {

namespace {
// Interpolates direction and length from the origin separately.
Vec3 SlerpVectors(const Vec3& a, const Vec3& b, float t) {
  float la = glm::length(a), lb = glm::length(b);
  // A near-zero vector has no direction to normalise, so a plain straight blend replaces the arc.
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  Vec3 dir = Rotate(Slerp(IdentityQuat(), FromToRotation(na, nb), t), na);
  // Length is blended apart from direction: from 2 to 4 at t = 0.5 gives 3.
  return dir * (la + (lb - la) * t);
}
}  // namespace

void SmoothFollow::Describe(Fields& f) {
  f.Value("m_KeepX", m_KeepX);
  f.Value("m_OffsetX", m_OffsetX);
  f.Value("m_KeepY", m_KeepY);
  f.Value("m_KeepZ", m_KeepZ);
  f.Value("m_SmoothPosition", m_SmoothPosition);
  f.Ref("m_FollowTarget", m_FollowTarget);
  f.Ref("m_ToggledObject", m_ToggledObject);
  f.Value("m_ToggleKey", m_ToggleKey);
}

void SmoothFollow::Awake() {
  m_Self = &transform();
  m_Velocity = Vec3(0.5f);
}

void SmoothFollow::LateUpdate() {
  if (!m_FollowTarget) return;
  const Vec3 current = m_Self->Position();
  const Vec3 target = m_FollowTarget->Position();
  const float dt = engine().time().DeltaTime();
  Vec3 goal = target;
  if (m_SmoothPosition) {
    // m_OffsetX counts only in this smoothed branch; a plain copy ignores it.
    goal.x = SmoothDamp(current.x, target.x + m_OffsetX, m_Velocity.x, kSmoothTime, dt);
    goal.y = SmoothDamp(current.y, target.y, m_Velocity.y, kSmoothTime, dt);
    goal.z = SmoothDamp(current.z, target.z, m_Velocity.z, kSmoothTime, dt);
  }
  // The locks come last so that they override both the copied and the damped goal.
  if (m_KeepX) goal.x = current.x;
  if (m_KeepY) goal.y = current.y;
  if (m_KeepZ) goal.z = current.z;
  // During the first second after startup only part of the way is covered, a quarter at 0.25 s;
  // from then on t stays 1 and the object lands on the goal.
  float t = std::clamp(static_cast<float>(engine().time().RealtimeSinceStartup()), 0.0f, 1.0f);
  m_Self->SetPosition(SlerpVectors(current, goal, t));
}

void SmoothFollow::Update() {
  if (!engine().input().GetButtonDown(m_ToggleKey)) return;
  m_ToggleState = !m_ToggleState;
  if (m_ToggledObject) m_ToggledObject->SetActive(m_ToggleState);
}

}  // namespace rb
