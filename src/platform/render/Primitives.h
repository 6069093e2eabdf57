#pragma once

#include <optional>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace rb {

/// The built-in shapes a MeshRenderer may draw without a model.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

/// The shape named in a scene file ("box", "sphere", "capsule", "cylinder", "cone", "plane");
/// nullopt for anything else.
std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name);
/// The scene-file name of a shape.
std::string_view PrimitiveShapeName(PrimitiveShape shape);

/// Segments around the round shapes: enough to read as round at game distances, few enough
/// for a phone; the look is low-poly anyway.
inline constexpr int kPrimitiveSegments = 16;

/// The mesh of a shape at `size` metres, centred on the origin, in engine space. The size is
/// applied HERE (not by the renderer's matrix) so normals stay right and a capsule's ends
/// stay round under any size; the renderer caches one mesh per (shape, size). Per shape:
///   box       x, y, z extents
///   sphere    diameters along x, y, z (an ellipsoid when they differ)
///   capsule   total height y (tip to tip) along Y; diameters x, z; the round ends have the
///             radius min(x, z) / 2 in Y (when y is smaller than that it becomes a sphere)
///   cylinder  height y along Y, diameters x, z; flat caps
///   cone      height y along Y, base diameters x, z at -y/2, apex at +y/2
///   plane     x by z at y = 0, facing +Y (y unused)
/// Every shape has UVs (0..1 across each face or around the shape). Negative or non-finite
/// size components count as 0; a zero size gives degenerate triangles, never garbage.
MeshData BuildPrimitive(PrimitiveShape shape, Vec3 size, int segments = kPrimitiveSegments);

}  // namespace rb
