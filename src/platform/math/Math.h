#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

// World convention: X right, Y up, Z forward; a positive rotation about Y turns +Z toward
// +X. These are the plain rotation matrices applied to column vectors, so glm's
// quaternions already follow it; Rotation.h adds the Euler order and the look helpers.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA, each channel 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }

}  // namespace rb
