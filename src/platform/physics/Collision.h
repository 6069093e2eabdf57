#pragma once

#include "platform/math/Math.h"

namespace rb {

class Collider;
class Rigidbody;

/// What OnCollisionEnter receives: the other side of a solid contact that began during the
/// last physics step. Valid for the duration of the callback only.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's body (its attachedRigidbody), nullptr when it is static.
  Rigidbody* rigidbody = nullptr;
  /// The other side's velocity minus the receiver's, m/s, as they met (before the step).
  Vec3 relativeVelocity{0, 0, 0};
  /// A contact point in world space (metres).
  Vec3 point{0, 0, 0};
  /// Unit contact normal in world space, pointing from the other collider toward the receiver.
  Vec3 normal{0, 0, 0};
};

}  // namespace rb
