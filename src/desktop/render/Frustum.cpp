#include "desktop/render/Frustum.h"

#include <cmath>

namespace rb {

Bounds Bounds::Transformed(const Mat4& matrix) const {
  // The centre goes through the matrix; the half extents through its absolute value.
  const Vec3 centre = (min + max) * 0.5f;
  const Vec3 half = (max - min) * 0.5f;
  const Vec3 newCentre = Vec3(matrix * Vec4(centre, 1));
  Vec3 newHalf(0);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) newHalf[row] += std::abs(matrix[col][row]) * half[col];
  return {newCentre - newHalf, newCentre + newHalf};
}

Bounds Bounds::Grown(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  m_planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : m_planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vec4& p : m_planes) {
    // The box corner furthest along the plane's normal.
    const Vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                   p.z >= 0 ? box.max.z : box.min.z);
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace rb
