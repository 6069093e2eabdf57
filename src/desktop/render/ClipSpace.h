#pragma once

#include "platform/math/Math.h"

namespace rb {

// The one place where the engine's world (left-handed: X right, Y up, Z forward, metres)
// meets GL's clip space (right-handed eye space looking down -Z, depth -1 at the near plane
// to +1 at the far plane). Every matrix the renderer hands to a shader is made here, for the
// camera and for the sun's shadow view alike, so no other file flips an axis.
//
// The flip is a mirror of Z between the view's own space and GL's eye space. Engine meshes
// are wound so that cross(b - a, c - a) points out of the surface (MeshData); through the
// mirror that cross product points away from the viewer, so their front faces reach the
// rasteriser CLOCKWISE, and the renderer tells GL so (gl::SetBackFaceCulling).

/// A view from a point: what the view sees lies along +Z of `rotation`.
struct ViewPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

/// World to GL eye space for a viewer at `pose` (scale ignored): the viewer's right becomes
/// +X, its up +Y and its forward -Z.
Mat4 ViewMatrix(const ViewPose& pose);

/// Perspective projection of GL eye space: `verticalFovDegrees` (clamped to 1..179), width
/// over height `aspect` (> 0), near and far plane distances in metres (0 < near < far).
Mat4 PerspectiveProjection(float verticalFovDegrees, float aspect, float nearClip, float farClip);

/// Orthographic projection of GL eye space: a box `halfWidth` by `halfHeight` metres about
/// the view axis, from `nearClip` to `farClip` metres in front of the viewer.
Mat4 OrthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip);

/// What the camera needs for a frame: its pose, its matrices and their product.
struct CameraMatrices {
  ViewPose pose;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  /// projection * view: world point to clip space.
  Mat4 viewProjection{1.0f};
};

/// The matrices of a perspective camera at `pose`; `aspect` is the target's width / height.
CameraMatrices PerspectiveCamera(const ViewPose& pose, float verticalFovDegrees, float aspect,
                                 float nearClip, float farClip);

/// A world point through `viewProjection`, in clip space (x, y, z, w).
Vec4 ToClip(const Mat4& viewProjection, Vec3 world);

}  // namespace rb
