/*
 * Turns local position, rotation and scale into cached world values and back. Setters write local
 * values only, then go through Touch, which takes a stamp from the shared clock and marks the
 * affected world values stale down the tree. A getter that finds its bit stale calls the matching
 * refresh, which reads the parent first and ends in Refreshed, so the next MarkStale knows which
 * children to visit. World setters first convert their argument into the parent's space, so they
 * depend on the parent chain as it stands at the call.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"

namespace rb {

namespace {
// One clock for every transform: a later change always carries a larger stamp, so the
// largest stamp on a parent chain also moves when the chain itself is swapped.
std::atomic<std::uint64_t> g_changeClock{0};
}  // namespace

void Transform::Touch(std::uint8_t stale, bool shape) {
  // fetch_add returns the old count, so the first stamp is 1, above the 0 of an untouched
  // transform. Relaxed order is enough because only the number itself matters.
  m_stamp = g_changeClock.fetch_add(1, std::memory_order_relaxed) + 1;
  if (shape) m_shapeStamp = m_stamp;
  MarkStale(stale);
}

void Transform::MarkStale(std::uint8_t bits) {
  m_stale |= bits;
  // Children that nobody has read since they were last marked still have every bit set, so
  // only the bits some child has refreshed need to go down; an untouched child is not visited.
  const std::uint8_t down = m_freshBelow & bits;
  // If only a child's position was read, m_freshBelow is 1; a scale change here (bits 29) then
  // sends just 1 down, as the child's other bits are still set.
  if (!down) return;
  m_freshBelow &= static_cast<std::uint8_t>(~down);
  for (Transform* c : m_children) c->MarkStale(down);
}

void Transform::Refreshed(std::uint8_t bit) const {
  m_stale &= static_cast<std::uint8_t>(~bit);
  // Without this note the parent's next MarkStale would pass this transform by and its cached
  // value would stay outdated.
  if (m_parent) m_parent->m_freshBelow |= bit;
}

// Each refresh takes the parent's value through its getter, even where the formula does not
// need it, so that a transform is never fresher than its parent: MarkStale relies on that.
// The arithmetic is the same, in the same order, as working through the chain on every read.

void Transform::RefreshPosition() const {
  if (m_parent) {
    m_parent->Position();
    m_worldPosition = m_parent->TransformPoint(m_localPosition);
  } else {
    m_worldPosition = m_localPosition;
  }
  Refreshed(kPosition);
}

void Transform::RefreshRotation() const {
  m_worldRotation =
      m_parent ? glm::normalize(m_parent->Rotation() * m_localRotation) : m_localRotation;
  Refreshed(kRotation);
}

void Transform::RefreshScale() const {
  m_worldScale = m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
  Refreshed(kScale);
}

void Transform::RefreshMatrix() const {
  // The rightmost factor acts first: scale, then rotation, then translation, the same order as
  // TransformPoint.
  Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::toMat4(m_localRotation) *
               glm::scale(Mat4(1.0f), m_localScale);
  m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
  Refreshed(kMatrix);
}

void Transform::RefreshStamps() const {
  m_worldStamp = m_stamp;
  m_worldShapeStamp = m_shapeStamp;
  if (m_parent) {
    // The newest change on the chain wins: own stamp 7 under a parent at 9 reads 9.
    m_worldStamp = std::max(m_worldStamp, m_parent->ChangeStamp());
    m_worldShapeStamp = std::max(m_worldShapeStamp, m_parent->ShapeStamp());
  }
  Refreshed(kStamp);
}

Vec3 Transform::LocalEulerAngles() const { return rb::EulerAngles(m_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
  m_localRotation = Euler(degrees);
  // kTurned includes the position bit because turning this transform moves its children, though
  // not itself.
  Touch(kTurned);
}

void Transform::SetPosition(const Vec3& p) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
  Touch(kMoved);
}

void Transform::SetRotation(const Quat& q) {
  Quat n = glm::normalize(q);
  // World rotation is parent times local, so the parent's inverse goes on the left to solve for
  // local.
  m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->Rotation()) * n) : n;
  Touch(kTurned);
}

Vec3 Transform::EulerAngles() const { return rb::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = m_localRotation * (m_localScale * local) + m_localPosition;
  return m_parent ? m_parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: with position 1, scale 2 and no rotation, 5 becomes (5
// - 1) / 2 = 2. An axis with zero scale gives 0 instead of dividing.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
  Vec3 unrotated = glm::inverse(m_localRotation) * (p - m_localPosition);
  auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
          safeDiv(unrotated.z, m_localScale.z)};
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::Rotate(const Vec3& eulerDegrees) {
  m_localRotation = glm::normalize(m_localRotation * Euler(eulerDegrees));
  Touch(kTurned);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // IsChildOf does not count a transform as its own child, hence the separate test. A cycle would
  // make every walk up the chain endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  // World values must be read before the links change, since afterwards they would come from the
  // new parent.
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  m_parent = parent;
  if (m_parent) m_parent->m_children.push_back(this);
  // The new parent's m_freshBelow knows nothing of this subtree, so every bit is set here; a value
  // left fresh could be missed by the parent's later marks.
  Touch(kEverything, true);
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 parentScale = m_parent ? m_parent->LossyScale() : Vec3(1);
    // A parent axis of zero scale cannot be divided out, so the old world scale becomes the local
    // one there.
    auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
    m_localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                    safeDiv(scale.z, parentScale.z)};
    // Marking is enough, as Touch above already took the shape stamp for this reparenting.
    MarkStale(kScaled);
  }
  // Comes last, so the owner is told once links and local values are final.
  m_owner->OnParentChanged();
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

// An empty path returns this transform, and empty segments are skipped, so "/a//b" equals "a/b".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    // The first child with the name is taken for good: if two are called "a", "a/b" looks only
    // under the earlier one.
    for (Transform* c : at->m_children) {
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = m_parent; t; t = t->m_parent)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  // A root reports 0, the same as a first child.
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace rb
