#pragma once

#include "platform/math/Math.h"

namespace rb {

class Scene;
class SceneSettingsSchema;

/// How a scene is lit: one sun, a sky/ground ambient and distance fog. Each value comes
/// from the scene file's "settings" under the name in its comment, or the default here. The
/// renderer reads Lighting::FromScene(scene) once a frame.
struct Lighting {
  /// "sunDirection": direction the sunlight travels, world space; FromScene normalizes it (a
  /// zero vector gives the default). Default: from high behind-left, down and forward-right.
  Vec3 sunDirection{0.35f, -0.8f, 0.45f};
  /// "sunColour": RGB of the sunlight.
  Color sunColour{1.0f, 0.96f, 0.88f, 1};
  /// "sunIntensity": multiplier on sunColour, 0..10.
  float sunIntensity = 1.0f;
  /// "skyAmbient": ambient light from above (surfaces facing up), RGB.
  Color skyAmbient{0.55f, 0.62f, 0.75f, 1};
  /// "groundAmbient": ambient light from below (surfaces facing down), RGB.
  Color groundAmbient{0.32f, 0.28f, 0.24f, 1};
  /// "fogColour": what distant surfaces fade to, RGB (usually the sky's colour).
  Color fogColour{0.62f, 0.74f, 0.86f, 1};
  /// "fogStart" / "fogEnd": metres from the camera where fog begins and where it is full;
  /// fogEnd <= fogStart (after clamping) means no fog.
  float fogStart = 40;
  float fogEnd = 140;

  /// The scene's values over the defaults.
  static Lighting FromScene(const Scene& scene);
  /// Declares the settings above (with their ranges) so scene files may set them; called by
  /// InstallRenderModule.
  static void Declare(SceneSettingsSchema& schema);
};

}  // namespace rb
