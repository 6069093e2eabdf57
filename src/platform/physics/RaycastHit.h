#pragma once

#include "platform/math/Math.h"

namespace rb {

class Collider;

/// One ray hit, as Physics::Raycast and RaycastAll report it.
struct RaycastHit {
  /// Where the ray met the surface, world space (metres).
  Vec3 point{0, 0, 0};
  /// Unit surface normal at the hit, world space, facing the ray's origin side.
  Vec3 normal{0, 0, 0};
  /// Distance from the ray's origin to `point`, metres.
  float distance = 0;
  /// The collider hit; never null in a reported hit.
  Collider* collider = nullptr;
};

}  // namespace rb
