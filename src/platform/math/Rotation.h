#pragma once

#include <limits>

#include "platform/math/Math.h"

// Rotation and vector helpers shared by the scene, camera and character code. Every angle
// here is in degrees; rotations follow the world convention described in Math.h.

namespace rb {

// ---- Rotations ----

/// Rotation of `degrees` about `axis` (any length; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

/// Rotation from Euler degrees applied roll (z), then pitch (x), then yaw (y): Y * X * Z.
Quat Euler(float x, float y, float z);
/// Same as Euler(x, y, z) with the components of `degrees`.
Quat Euler(Vec3 degrees);

/// Euler degrees of `q`, each in [0, 360), such that Euler(result) equals `q`; at pitch +-90
/// the whole heading goes into y and z is 0. Used by debug views, saves and the camera.
Vec3 EulerAngles(Quat q);

/// Rotation whose forward is `forward` and whose up is as close to `up` as possible; zero
/// forward gives identity, and forward parallel to up still faces `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// Angle between two rotations in degrees, [0, 180]; q and -q count as the same rotation.
float Angle(Quat a, Quat b);

/// Steps `from` at most `maxDegreesDelta` toward `to` along the shortest path, returning `to`
/// itself once within reach; a negative delta turns away, to at most 180 degrees from `to`.
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);

/// Shortest-path spherical interpolation; t is clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Shortest-path spherical interpolation; t outside [0, 1] extrapolates.
Quat SlerpUnclamped(Quat a, Quat b, float t);

/// Inverse rotation (conjugate of the normalized quaternion).
Quat Inverse(Quat q);

/// Shortest rotation turning direction `from` onto direction `to` (lengths ignored; a zero
/// vector gives identity; opposite vectors turn 180 about an axis as close to up as possible).
Quat FromToRotation(Vec3 from, Vec3 to);

/// `v` rotated by `q`.
Vec3 Rotate(Quat q, Vec3 v);

// ---- Vectors ----

/// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);

/// Angle(from, to) signed positive when from x to points along `axis` (forward to right
/// about up is +90).
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

/// `v` with its component along `normal` removed (any length normal; zero returns `v`).
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);

/// Moves `current` at most `maxDistanceDelta` (world units) toward `target`, landing on it
/// exactly when within reach; a negative delta moves away.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);

/// Euclidean distance in world units.
float Distance(Vec3 a, Vec3 b);

/// Unit vector along `v`; zero stays zero and tiny vectors still normalize.
Vec3 Normalized(Vec3 v);

/// Length of `v`.
float Magnitude(Vec3 v);

/// Linear interpolation with t clamped to [0, 1].
Vec3 Lerp(Vec3 a, Vec3 b, float t);

// ---- Scalars ----

/// `t` clamped to [0, 1].
float Clamp01(float t);

/// Where `v` sits between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

/// `t` wrapped into [0, length); length must be > 0 (otherwise 0).
float Repeat(float t, float length);

/// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

/// Moves angle `current` at most `maxDelta` degrees toward `target` the short way round,
/// returning `target` itself once within reach; a negative delta moves away.
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Interpolates between angles the short way round, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);

/// Critically damped approach of `current` toward `target`, reaching it in roughly
/// `smoothTime` seconds without overshoot; `velocity` (units per second) is kept by the caller
/// between frames, `deltaTime` is the frame time in seconds, speed is capped at `maxSpeed`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace rb
