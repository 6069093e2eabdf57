#pragma once

#include <string>

// GLSL ES 3.00 sources of the world renderer's programs, and the input locations they share
// with the vertex arrays that feed them (MeshVertices and DrawInstance layouts).

namespace rb::shaders {

/// Shader input locations. 0..5 per vertex (MeshVertices), 6..12 per instance (DrawInstance).
enum Location : int {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kSurface = 4,
  kPart = 5,
  kModel0 = 6,  // four columns: 6, 7, 8, 9
  kParams = 10,
  kInstanceColor = 11,
  kInstanceEmissive = 12,
};

/// Billboard inputs (BillboardList layout).
enum BillboardLocation : int {
  kBillboardPosition = 0,
  kBillboardUv = 1,
  kBillboardColor = 2,
  kBillboardRound = 3,
};

/// Part matrices per row of the part table (four RGBA32F texels each).
inline constexpr int kPartsPerRow = 256;

/// Texture units.
inline constexpr int kAlbedoUnit = 0;
inline constexpr int kShadowUnit = 1;
inline constexpr int kPartsUnit = 2;
inline constexpr int kUnitCount = 3;

/// Lit, shadowed, fogged surfaces; writes gamma-encoded colour.
std::string WorldVertex();
extern const char* const kWorldFragment;
/// Depth only, from the sun.
std::string ShadowVertex();
extern const char* const kShadowFragment;
/// Camera-facing quads, premultiplied colour.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace rb::shaders
