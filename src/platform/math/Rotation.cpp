#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rb {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDegToRad = static_cast<float>(kPi / 180.0);
constexpr float kRadToDeg = static_cast<float>(180.0 / kPi);

// Below this cosine of the pitch, roll and heading cannot be told apart from the float
// input any more, so all of the heading goes into yaw.
constexpr double kGimbalCos = 1e-6;

// Opposite directions within this dot of -1 have no well-defined cross product axis.
constexpr float kOppositeDot = -1.0f + 1e-6f;

Quat NormalizedQuat(Quat q) {
  const float len = glm::length(q);
  if (!(len > 0.0f)) return IdentityQuat();
  return q / len;
}

// Keeps -0 out of results that are compared or printed.
float WrapDegrees360(float degrees) { return Repeat(degrees, 360.0f) + 0.0f; }

}  // namespace

// ---- Rotations ----

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalized(axis);
  if (unit == Vec3(0.0f)) return IdentityQuat();
  return glm::angleAxis(degrees * kDegToRad, unit);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 EulerAngles(Quat q) {
  // Work in double: near the poles the answer is a small difference of nearly equal terms.
  glm::dquat d(q.w, q.x, q.y, q.z);
  const double len = glm::length(d);
  if (!(len > 0.0)) return Vec3(0.0f);
  d /= len;

  // Matrix entries (row, column) of Y * X * Z:
  //   forward column = (cos x sin y, -sin x, cos x cos y)
  //   middle row     = (cos x sin z, cos x cos z, -sin x)
  const double r02 = 2.0 * (d.x * d.z + d.w * d.y);
  const double r12 = 2.0 * (d.y * d.z - d.w * d.x);
  const double r22 = 1.0 - 2.0 * (d.x * d.x + d.y * d.y);
  const double r10 = 2.0 * (d.x * d.y + d.w * d.z);
  const double r11 = 1.0 - 2.0 * (d.x * d.x + d.z * d.z);

  const double cosX = std::hypot(r02, r22);
  const double x = std::atan2(-r12, cosX);
  const double z = cosX > kGimbalCos ? std::atan2(r10, r11) : 0.0;

  // Yaw is taken from what remains once pitch and roll are undone rather than from the
  // forward column: near the poles that column is mostly noise, and taking the twist of the
  // remainder about Y makes any error in roll compensated by yaw.
  const glm::dquat undoZ(std::cos(z / 2), 0.0, 0.0, -std::sin(z / 2));
  const glm::dquat undoX(std::cos(x / 2), -std::sin(x / 2), 0.0, 0.0);
  const glm::dquat yawOnly = d * undoZ * undoX;
  const double y = 2.0 * std::atan2(yawOnly.y, yawOnly.w);

  return Vec3(WrapDegrees360(static_cast<float>(x * 180.0 / kPi)),
              WrapDegrees360(static_cast<float>(y * 180.0 / kPi)),
              WrapDegrees360(static_cast<float>(z * 180.0 / kPi)));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalized(forward);
  if (f == Vec3(0.0f)) return IdentityQuat();
  const Vec3 side = glm::cross(Normalized(up), f);
  const float sideLength = glm::length(side);
  // Up parallel to forward (or zero) gives no roll reference; the shortest turn from the
  // default forward is the least surprising roll then.
  if (sideLength < 1e-6f) return FromToRotation(kForward, f);
  const Vec3 right = side / sideLength;
  const Vec3 u = glm::cross(f, right);
  return NormalizedQuat(glm::quat_cast(glm::mat3(right, u, f)));
}

float Angle(Quat a, Quat b) {
  const Quat rel = glm::conjugate(NormalizedQuat(a)) * NormalizedQuat(b);
  // atan2 keeps small angles exact where acos of a dot near 1 would lose them.
  const float s = glm::length(Vec3(rel.x, rel.y, rel.z));
  return 2.0f * std::atan2(s, std::abs(rel.w)) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f || maxDegreesDelta >= angle) return to;
  float t = maxDegreesDelta / angle;
  if (t < 0.0f) t = std::max(t, (angle - 180.0f) / angle);
  return SlerpUnclamped(from, to, t);
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  const Quat na = NormalizedQuat(a);
  Quat rel = glm::conjugate(na) * NormalizedQuat(b);
  if (rel.w < 0.0f) rel = -rel;  // shortest path
  const Vec3 v(rel.x, rel.y, rel.z);
  const float s = glm::length(v);
  const float halfAngle = std::atan2(s, rel.w);
  // rel^t: same axis, t times the angle. For tiny angles sin(t*h)/sin(h) tends to t.
  const float scale = s > 1e-12f ? std::sin(t * halfAngle) / s : t;
  const Vec3 pv = v * scale;
  const Quat powered(std::cos(t * halfAngle), pv.x, pv.y, pv.z);
  return NormalizedQuat(na * powered);
}

Quat Inverse(Quat q) { return glm::conjugate(NormalizedQuat(q)); }

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 f = Normalized(from);
  const Vec3 t = Normalized(to);
  if (f == Vec3(0.0f) || t == Vec3(0.0f)) return IdentityQuat();
  const float d = glm::dot(f, t);
  if (d < kOppositeDot) {
    // Any axis perpendicular to `from` works; the one nearest up keeps a half turn of a
    // horizontal direction a pure yaw.
    const Vec3 upPart = kUp - f * glm::dot(kUp, f);
    const Vec3 axis = glm::length(upPart) > 1e-3f ? Normalized(upPart)
                                                  : Normalized(glm::cross(f, kForward));
    return Quat(0.0f, axis.x, axis.y, axis.z);
  }
  // Half-way quaternion: (1 + cos, sin * axis) normalized is the rotation by the full angle.
  const Vec3 c = glm::cross(f, t);
  return NormalizedQuat(Quat(1.0f + d, c.x, c.y, c.z));
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

// ---- Vectors ----

float Angle(Vec3 from, Vec3 to) {
  const Vec3 a = Normalized(from);
  const Vec3 b = Normalized(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return 0.0f;
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  const float lengthSq = glm::dot(normal, normal);
  if (!(lengthSq > 0.0f)) return v;
  return v - normal * (glm::dot(v, normal) / lengthSq);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 toTarget = target - current;
  const float distance = glm::length(toTarget);
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + toTarget * (maxDistanceDelta / distance);
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

Vec3 Normalized(Vec3 v) {
  // Scaling by the largest component first keeps tiny vectors from underflowing to zero.
  const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  if (!(largest > 0.0f)) return Vec3(0.0f);
  const Vec3 scaled = v / largest;
  return scaled / glm::length(scaled);
}

float Magnitude(Vec3 v) { return glm::length(v); }

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

// ---- Scalars ----

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = std::fmod(t, length);
  if (r < 0.0f) r += length;
  // Adding length to a tiny negative remainder can round up to length itself.
  if (r >= length) r = 0.0f;
  return r;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (std::abs(delta) <= maxDelta) return target;
  if (delta == 0.0f) return current;  // a negative step has no direction to move away in
  return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // Pade-style approximation of exp(-omega * dt), accurate for the step sizes games use.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = clampedTarget + (change + temp) * decay;

  // Never pass the real target: a critically damped spring must not overshoot.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace rb
