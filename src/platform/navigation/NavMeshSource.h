#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace rb {

class Scene;
class Collider;

/// A solid collider volume in world space. The builder uses these to drop walkable surfaces
/// that lie buried inside another solid (the ground under a tall crate), which a surface-only
/// rasterization would otherwise keep as sealed islands.
struct NavSolid {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Box;
  /// Box: centre, unit axes and half extents (metres). Capsule: the segment ends (equal for a
  /// sphere) and the radius.
  Vec3 center{0, 0, 0};
  Vec3 axes[3] = {kRight, kUp, kForward};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  Vec3 a{0, 0, 0};
  Vec3 b{0, 0, 0};
  float radius = 0;
  /// World bounds of the volume.
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  /// True when `p` lies deeper than `margin` metres inside the volume.
  bool Contains(Vec3 p, float margin) const;
};

/// The top of a box that is not turned off the axes (the usual floor or crate): a horizontal
/// rectangle whose two triangles the builder fills in column by column, which gives the same
/// columns as clipping the triangles cell by cell at a fraction of the cost.
struct NavFlatTop {
  float x0, z0, x1, z1;  // world bounds, metres
  float y;               // height of the face
  int firstTriangle;     // its two triangles: this one and the next
};

/// World-space triangles and solid volumes of a scene's static colliders: the input of a
/// navmesh build. Triangles wind counter-clockwise seen from outside (Recast's up-facing
/// test relies on it).
class NavMeshSource {
 public:
  /// Every enabled, active, solid collider that has no running body and no NavMeshAgent on
  /// its object or an ancestor; everything else moves or passes through, so it cannot shape
  /// the static mesh. Colliders under a NavMeshModifier that ignores them are left out too.
  static NavMeshSource FromScene(const Scene& scene);
  /// True when the collider takes part in the navmesh (the rule FromScene applies).
  static bool IsStatic(const Collider& collider);

  /// Adds one collider's shape as seen in the world (box: 12 triangles; sphere and capsule:
  /// a coarse mesh).
  void AddCollider(const Collider& collider);
  /// Box of `size` metres centred at local `center`, placed by `localToWorld`.
  void AddBox(const Mat4& localToWorld, Vec3 center, Vec3 size);
  /// Capsule between world points `a` and `b` (equal: a sphere) of `radius` metres.
  void AddCapsule(Vec3 a, Vec3 b, float radius);

  bool empty() const { return m_triangles.empty(); }
  /// x, y, z per vertex.
  const std::vector<float>& vertices() const { return m_vertices; }
  /// Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return m_triangles; }
  const std::vector<NavSolid>& solids() const { return m_solids; }
  const std::vector<NavFlatTop>& flatTops() const { return m_flatTops; }
  /// Bounds of every vertex; meaningless while empty().
  Vec3 min() const { return m_min; }
  Vec3 max() const { return m_max; }

 private:
  int AddVertex(Vec3 p);
  // Appends a triangle, flipped if needed so that it faces away from `inside`.
  void AddTriangle(int i0, int i1, int i2, Vec3 inside);

  std::vector<float> m_vertices;
  std::vector<int> m_triangles;
  std::vector<NavSolid> m_solids;
  std::vector<NavFlatTop> m_flatTops;
  Vec3 m_min{0, 0, 0};
  Vec3 m_max{0, 0, 0};
};

}  // namespace rb
