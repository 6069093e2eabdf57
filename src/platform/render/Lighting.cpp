/*
 * Registers the lighting settings with the scene schema and reads them back into a Lighting value.
 * Declare gives the names, kinds and ranges; FromScene looks up the same names, so a setting added
 * to one belongs in the other too.
 */
#include "platform/render/Lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneSettingsSchema.h"

namespace rb {

namespace {

// Brighter than ten suns washes everything to white; fog beyond 10 km is no fog on a level.
constexpr double kMaxSunIntensity = 10;
constexpr double kMaxFogDistance = 10000;

}  // namespace

void Lighting::Declare(SceneSettingsSchema& schema) {
  schema.DeclareVector("sunDirection");
  schema.DeclareColour("sunColour");
  schema.DeclareNumber("sunIntensity", 0, kMaxSunIntensity);
  schema.DeclareColour("skyAmbient");
  schema.DeclareColour("groundAmbient");
  schema.DeclareColour("fogColour");
  schema.DeclareNumber("fogStart", 0, kMaxFogDistance);
  schema.DeclareNumber("fogEnd", 0, kMaxFogDistance);
}

Lighting Lighting::FromScene(const Scene& scene) {
  Lighting l;
  // The member defaults of l serve as the fallback of each lookup, so a setting is replaced only
  // by what the scene returns.
  const Vec3 direction = scene.VectorSetting("sunDirection", l.sunDirection);
  const float length = glm::length(direction);
  // Dividing by a length near zero, infinite or NaN would spoil the direction, so such input falls
  // back to the default. The default is normalized as well, since its own length is about 0.98.
  l.sunDirection =
      std::isfinite(length) && length > 1e-6f ? direction / length : glm::normalize(l.sunDirection);
  l.sunColour = scene.ColourSetting("sunColour", l.sunColour);
  l.sunIntensity = static_cast<float>(scene.Setting("sunIntensity", l.sunIntensity));
  l.skyAmbient = scene.ColourSetting("skyAmbient", l.skyAmbient);
  l.groundAmbient = scene.ColourSetting("groundAmbient", l.groundAmbient);
  l.fogColour = scene.ColourSetting("fogColour", l.fogColour);
  l.fogStart = static_cast<float>(scene.Setting("fogStart", l.fogStart));
  l.fogEnd = static_cast<float>(scene.Setting("fogEnd", l.fogEnd));
  return l;
}

}  // namespace rb
