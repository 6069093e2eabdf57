#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace rb {

/// A navmesh polygon id (Detour's 32-bit reference); 0 names no polygon.
using NavPolyRef = std::uint32_t;

/// A point on the navmesh and the polygon it lies on.
struct NavPoint {
  NavPolyRef poly = 0;
  Vec3 position{0, 0, 0};
};

/// How far a polygon path gets.
enum class NavPathStatus {
  Complete,  ///< reaches the goal's polygon
  Partial,   ///< stops at the polygon nearest the goal (unreachable goal, or search limit)
  Failed,    ///< no path at all (bad endpoints)
};

/// A corridor of polygons from a start toward a goal.
struct NavPolyPath {
  NavPathStatus status = NavPathStatus::Failed;
  std::vector<NavPolyRef> polys;
  /// Where the path ends: the goal, or its closest point on the last polygon when partial.
  Vec3 end{0, 0, 0};
};

/// Detour's query object behind typed results: no status codes or raw refs leave this class
/// unchecked. Internal to the navigation module; main thread only.
class NavMeshQuery {
 public:
  /// Search nodes for path queries; enough for single-tile levels of ~100 x 100 m.
  static constexpr int kMaxNodes = 4096;
  /// Longest polygon corridor a path query returns.
  static constexpr int kMaxPathPolys = 512;

  /// Queries `mesh`, which must outlive this object.
  explicit NavMeshQuery(const dtNavMesh& mesh);
  ~NavMeshQuery();
  NavMeshQuery(const NavMeshQuery&) = delete;
  NavMeshQuery& operator=(const NavMeshQuery&) = delete;

  /// False when Detour could not set up the query (out of memory).
  bool valid() const { return m_valid; }

  /// Closest point on the mesh inside the box of `halfExtents` (metres) around `near`.
  std::optional<NavPoint> Nearest(Vec3 near, Vec3 halfExtents) const;
  /// Polygon corridor between two mesh points.
  NavPolyPath FindPolyPath(const NavPoint& from, const NavPoint& to) const;
  /// Corners of the shortest path through `polys` from `from` to `to`, both included.
  std::vector<Vec3> StraightPath(Vec3 from, Vec3 to, const NavPolyRef* polys, int count) const;
  /// Length in metres of that shortest path.
  float StraightPathLength(Vec3 from, Vec3 to, const NavPolyRef* polys, int count) const;
  /// Walks straight along the mesh surface from `from` toward `to`; the point where a mesh
  /// edge stops the walk, or nullopt when nothing does.
  std::optional<Vec3> Raycast(const NavPoint& from, Vec3 to) const;
  /// Height of the mesh surface on `poly` below/above `p`, when `p` is over the polygon.
  std::optional<float> Height(NavPolyRef poly, Vec3 p) const;

  const dtQueryFilter& filter() const { return *m_filter; }

 private:
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_query;
  std::unique_ptr<dtQueryFilter> m_filter;
  bool m_valid = false;
};

}  // namespace rb
