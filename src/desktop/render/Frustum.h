#pragma once

#include <array>

#include "platform/math/Math.h"

namespace rb {

/// Axis-aligned box, world or mesh space, metres.
struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  /// The box around this one carried through `matrix` (any affine matrix).
  Bounds Transformed(const Mat4& matrix) const;
  /// This box grown by `margin` metres on every side.
  Bounds Grown(float margin) const;
};

/// The six planes of a view volume, taken from a clip-space matrix (projection * view), for
/// culling whole objects before they are drawn.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);

  /// False only when the box lies wholly outside one plane: a box that merely straddles the
  /// volume's corner may pass, which costs a draw and never a missing object.
  bool Intersects(const Bounds& box) const;

 private:
  std::array<Vec4, 6> m_planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace rb
