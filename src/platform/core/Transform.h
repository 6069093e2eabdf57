#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent. Every object has
/// exactly one, held by value; world values are derived from the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : m_owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *m_owner; }

  /// Local values, relative to the parent (world values for a root).
  const Vec3& LocalPosition() const { return m_localPosition; }
  const Quat& LocalRotation() const { return m_localRotation; }
  const Vec3& LocalScale() const { return m_localScale; }
  void SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    Touch();
  }
  void SetLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Touch(true);
  }
  /// Degrees, each in [0, 360), applied roll, pitch, yaw.
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  /// World values.
  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  /// Scale as seen in the world; exact only without skew from rotated non-uniform parents.
  Vec3 LossyScale() const;

  /// The object's axes in world space (unit length).
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 Forward() const { return Rotation() * kForward; }

  /// Local-to-world matrix (translation, rotation, scale of the whole chain).
  Mat4 LocalToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  /// Directions are rotated only (no scale).
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;

  /// Moves by `delta` in world space.
  void Translate(const Vec3& delta) { SetPosition(Position() + delta); }
  /// Turns by Euler degrees about the object's own axes.
  void Rotate(const Vec3& eulerDegrees);
  /// Points forward at `target`, keeping up as close to `worldUp` as possible.
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

  Transform* Parent() const { return m_parent; }
  /// Reparents; with `worldPositionStays` the world position, rotation and scale are kept.
  /// A parent that is this transform or one of its descendants is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  const std::vector<Transform*>& Children() const { return m_children; }
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const;
  /// Child by name, or by a path of names separated by '/', searched below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int SiblingIndex() const;

  /// Rises whenever the world position, rotation or scale may have changed (a set on this
  /// transform or an ancestor, or a new parent); stays put otherwise. Walks the parent chain
  /// without any matrix work, so a system can skip unchanged objects cheaply.
  std::uint64_t ChangeStamp() const;
  /// Like ChangeStamp, for the world scale and the parent chain only.
  std::uint64_t ShapeStamp() const;

 private:
  void Touch(bool shape = false);

  GameObject* m_owner;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vec3 m_localPosition{0, 0, 0};
  Quat m_localRotation{1, 0, 0, 0};
  Vec3 m_localScale{1, 1, 1};
  std::uint64_t m_stamp = 0;
  std::uint64_t m_shapeStamp = 0;
};

}  // namespace rb
