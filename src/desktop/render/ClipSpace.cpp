/*
 * Builds the view and projection matrices that carry world points to GL clip space. ViewMatrix
 * moves a point into the viewer's space and then mirrors Z; PerspectiveCamera multiplies that by a
 * projection, and ToClip applies such a product to a point.
 */
#include "desktop/render/ClipSpace.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

namespace {

// The engine's view space (forward +Z) to GL's eye space (forward -Z).
const Mat4 kMirrorZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));

}  // namespace

// The mirror is applied last, after translation and inverse rotation: a point 5 m straight ahead
// is (0, 0, 5) in view space and (0, 0, -5) in eye space.
Mat4 ViewMatrix(const ViewPose& pose) {
  const Quat inverse = glm::inverse(glm::normalize(pose.rotation));
  const Mat4 worldToView = glm::mat4_cast(inverse) * glm::translate(Mat4(1.0f), -pose.position);
  return kMirrorZ * worldToView;
}

Mat4 PerspectiveProjection(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
  const float fov = glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f));
  const float safeAspect = aspect > 0 ? aspect : 1.0f;
  // Unusable planes are replaced rather than rejected: near 0.1 with far 0.05 gives far 0.2.
  const float safeNear = nearClip > 0 ? nearClip : 0.01f;
  const float safeFar = farClip > safeNear ? farClip : safeNear * 2;
  return glm::perspectiveRH_NO(fov, safeAspect, safeNear, safeFar);
}

// Values pass through unchecked, so the half sizes must be non-zero and the planes distinct.
Mat4 OrthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip) {
  return glm::orthoRH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
}

CameraMatrices PerspectiveCamera(const ViewPose& pose, float verticalFovDegrees, float aspect,
                                 float nearClip, float farClip) {
  CameraMatrices m;
  m.pose = pose;
  m.view = ViewMatrix(pose);
  m.projection = PerspectiveProjection(verticalFovDegrees, aspect, nearClip, farClip);
  m.viewProjection = m.projection * m.view;
  return m;
}

// The result is not yet divided by w.
Vec4 ToClip(const Mat4& viewProjection, Vec3 world) { return viewProjection * Vec4(world, 1); }

}  // namespace rb
