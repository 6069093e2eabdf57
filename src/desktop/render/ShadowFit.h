#pragma once

#include "desktop/render/ClipSpace.h"
#include "platform/math/Math.h"

namespace rb {

/// The sun's view for the shadow map: an orthographic box along the sunlight that holds the
/// part of the camera's view where shadows are drawn, plus the casters between it and the sun.
struct ShadowView {
  ViewPose pose;
  /// World to the shadow map's clip space.
  Mat4 viewProjection{1.0f};
  /// Half the side of the square the map covers, metres.
  float radius = 0;
  /// Metres one shadow-map texel covers.
  float texelSize = 0;
};

/// What the fit needs to know about the camera.
struct ShadowFitInput {
  ViewPose camera;
  float verticalFovDegrees = 60;
  float aspect = 1;
  float nearClip = 0.3f;
  /// Shadows reach this far from the camera (metres); further surfaces are lit as unshadowed.
  float shadowDistance = 40;
  /// Direction the sunlight travels (any length; zero counts as straight down).
  Vec3 sunDirection{0, -1, 0};
  /// Side of the square shadow map, texels.
  int mapSize = 2048;
  /// Metres behind the covered part (toward the sun) still searched for casters: a tree
  /// outside the view still throws its shadow into it.
  float casterReach = 40;
};

/// Fits the sun's view around the camera's view slice from the near plane to the shadow
/// distance. The box is the slice's bounding sphere, so turning the camera never resizes it,
/// and its centre moves in whole texels, so shadow edges do not crawl as the camera moves.
ShadowView FitShadowView(const ShadowFitInput& input);

}  // namespace rb
