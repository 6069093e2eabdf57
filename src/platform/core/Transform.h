#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent. Every object has
/// exactly one, held by value. World values are derived from the parent chain and kept until a
/// set on this transform or an ancestor, or a new parent, makes them stale; the next read works
/// them out again. Those reads fill a cache, so const as they are, they belong to the main
/// thread only: anything handed to a worker must be read out beforehand.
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
    Touch(kMoved);
  }
  void SetLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
    Touch(kTurned);
  }
  void SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Touch(kScaled, true);
  }
  /// Degrees, each in [0, 360), applied roll, pitch, yaw.
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  /// World values.
  Vec3 Position() const {
    if (m_stale & kPosition) RefreshPosition();
    return m_worldPosition;
  }
  Quat Rotation() const {
    if (m_stale & kRotation) RefreshRotation();
    return m_worldRotation;
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  /// Scale as seen in the world; exact only without skew from rotated non-uniform parents.
  Vec3 LossyScale() const {
    if (m_stale & kScale) RefreshScale();
    return m_worldScale;
  }

  /// The object's axes in world space (unit length).
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 Forward() const { return Rotation() * kForward; }

  /// Local-to-world matrix (translation, rotation, scale of the whole chain).
  Mat4 LocalToWorld() const {
    if (m_stale & kMatrix) RefreshMatrix();
    return m_localToWorld;
  }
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
  /// transform or an ancestor, or a new parent); stays put otherwise. Kept with the world
  /// values and as cheap to read, so a system can skip unchanged objects.
  std::uint64_t ChangeStamp() const {
    if (m_stale & kStamp) RefreshStamps();
    return m_worldStamp;
  }
  /// Like ChangeStamp, for the world scale and the parent chain only.
  std::uint64_t ShapeStamp() const {
    if (m_stale & kStamp) RefreshStamps();
    return m_worldShapeStamp;
  }

 private:
  // Which kept world values are out of date. A bit set on a transform is set on all its
  // descendants too (a refresh fills the parent's value first), and a parent notes in
  // m_freshBelow which bits its children have cleared since it last marked them. So marking a
  // subtree goes down only to children that were read in between, and repeated sets on one
  // object cost nothing extra.
  enum : std::uint8_t {
    kPosition = 1,
    kRotation = 2,
    kScale = 4,
    kMatrix = 8,
    kStamp = 16,  // both stamps: they go stale together
  };
  static constexpr std::uint8_t kMoved = kPosition | kMatrix | kStamp;
  static constexpr std::uint8_t kTurned = kMoved | kRotation;
  static constexpr std::uint8_t kScaled = kMoved | kScale;
  static constexpr std::uint8_t kEverything = kTurned | kScale;

  /// A local value changed: takes a new stamp (and shape stamp with `shape`) and marks `stale`
  /// on this transform and everything below it.
  void Touch(std::uint8_t stale, bool shape = false);
  void MarkStale(std::uint8_t bits);
  void Refreshed(std::uint8_t bit) const;
  void RefreshPosition() const;
  void RefreshRotation() const;
  void RefreshScale() const;
  void RefreshMatrix() const;
  void RefreshStamps() const;

  GameObject* m_owner;
  Transform* m_parent = nullptr;
  // Next to the children, which marking reads as well.
  mutable std::uint8_t m_stale = kEverything;
  mutable std::uint8_t m_freshBelow = 0;
  std::vector<Transform*> m_children;
  Vec3 m_localPosition{0, 0, 0};
  Quat m_localRotation{1, 0, 0, 0};
  Vec3 m_localScale{1, 1, 1};
  std::uint64_t m_stamp = 0;
  std::uint64_t m_shapeStamp = 0;
  // World values, valid where the matching m_stale bit is clear. A root keeps copies of its
  // local ones, so that every read takes the same short path.
  mutable Vec3 m_worldPosition{0, 0, 0};
  mutable Quat m_worldRotation{1, 0, 0, 0};
  mutable Vec3 m_worldScale{1, 1, 1};
  mutable std::uint64_t m_worldStamp = 0;
  mutable std::uint64_t m_worldShapeStamp = 0;
  mutable Mat4 m_localToWorld{1.0f};
};

}  // namespace rb
