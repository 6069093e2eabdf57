#include "desktop/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Rotation.h"

namespace rb {

ShadowView FitShadowView(const ShadowFitInput& in) {
  const float tanY = std::tan(glm::radians(std::clamp(in.verticalFovDegrees, 1.0f, 179.0f)) / 2);
  const float tanX = tanY * (in.aspect > 0 ? in.aspect : 1.0f);
  const float k = tanX * tanX + tanY * tanY;  // squared corner spread per metre of depth
  const float nearZ = std::max(in.nearClip, 0.0f);
  const float farZ = std::max(in.shadowDistance, nearZ + 0.1f);

  // The smallest sphere through the slice's near and far corners has its centre on the view
  // axis where both corners are equally far; a wide view puts it beyond the far plane, where
  // the far corners alone decide.
  float centreZ = (farZ + nearZ) * (1 + k) / 2;
  centreZ = std::min(centreZ, farZ);
  const float radius = std::sqrt(farZ * farZ * k + (farZ - centreZ) * (farZ - centreZ));

  Vec3 sun = Normalized(in.sunDirection);
  if (sun == Vec3(0)) sun = Vec3(0, -1, 0);
  const Quat lightRotation = LookRotation(sun, kUp);
  const Quat toLight = Inverse(lightRotation);

  const int mapSize = std::max(in.mapSize, 1);
  const float texel = 2 * radius / static_cast<float>(mapSize);
  Vec3 centre = in.camera.position + Rotate(in.camera.rotation, Vec3(0, 0, centreZ));
  // Whole texels across the map, along the light's right and up.
  Vec3 local = Rotate(toLight, centre);
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = Rotate(lightRotation, local);

  ShadowView view;
  view.radius = radius;
  view.texelSize = texel;
  view.pose.rotation = lightRotation;
  view.pose.position = centre - sun * (radius + in.casterReach);
  const float depth = 2 * radius + in.casterReach;
  view.viewProjection = OrthographicProjection(radius, radius, 0, depth) * ViewMatrix(view.pose);
  return view;
}

}  // namespace rb
