/*
 * Wraps a Detour query object and a default filter so that navmesh lookups come back as optionals,
 * vectors and path structs. A NavPoint from Nearest is what FindPolyPath and Raycast start from;
 * the polygons of the resulting path then go to StraightPath, whose corners StraightPathLength
 * adds up. Raycast also leans on Height to put its hit on the surface. The constructor settles
 * m_valid once, and without it each lookup returns its empty result.
 */
#include "platform/navigation/NavMeshQuery.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <type_traits>

namespace rb {

// References pass to and from Detour through raw pointers and arrays, so both types must be
// identical; a Detour built with 64-bit references stops the build here.
static_assert(std::is_same_v<NavPolyRef, dtPolyRef>, "Detour built with 64-bit polygon refs");

NavMeshQuery::NavMeshQuery(const dtNavMesh& mesh)
    : m_query(dtAllocNavMeshQuery(), &dtFreeNavMeshQuery),
      m_filter(std::make_unique<dtQueryFilter>()) {
  m_valid = m_query && dtStatusSucceed(m_query->init(&mesh, kMaxNodes));
}

// Defaulted here, not in the header, because deleting m_filter needs the full dtQueryFilter type,
// which the header only forward-declares.
NavMeshQuery::~NavMeshQuery() = default;

std::optional<NavPoint> NavMeshQuery::Nearest(Vec3 near, Vec3 halfExtents) const {
  if (!m_valid) return std::nullopt;
  NavPoint point;
  const dtStatus status = m_query->findNearestPoly(&near.x, &halfExtents.x, m_filter.get(),
                                                   &point.poly, &point.position.x);
  // Detour reports success with polygon 0 when the box holds no polygon, so the status alone does
  // not prove a hit.
  if (dtStatusFailed(status) || point.poly == 0) return std::nullopt;
  return point;
}

NavPolyPath NavMeshQuery::FindPolyPath(const NavPoint& from, const NavPoint& to) const {
  NavPolyPath path;
  if (!m_valid || from.poly == 0 || to.poly == 0) return path;
  path.polys.resize(kMaxPathPolys);
  int count = 0;
  const dtStatus status =
      m_query->findPath(from.poly, to.poly, &from.position.x, &to.position.x, m_filter.get(),
                        path.polys.data(), &count, kMaxPathPolys);
  path.polys.resize(static_cast<std::size_t>(count));
  if (dtStatusFailed(status) || count == 0) {
    path.polys.clear();
    return path;
  }
  // Detour also succeeds when it only gets part of the way, so the last polygon tells the cases
  // apart: a corridor that was cut short ends on something other than the goal's polygon.
  const NavPolyRef last = path.polys.back();
  if (last == to.poly) {
    path.status = NavPathStatus::Complete;
    path.end = to.position;
  } else {
    path.status = NavPathStatus::Partial;
    path.end = to.position;
    if (dtStatusFailed(m_query->closestPointOnPoly(last, &to.position.x, &path.end.x, nullptr)))
      path.end = from.position;
  }
  return path;
}

std::vector<Vec3> NavMeshQuery::StraightPath(Vec3 from, Vec3 to, const NavPolyRef* polys,
                                             int count) const {
  std::vector<Vec3> corners;
  if (!m_valid || count <= 0) return corners;
  // A corridor of `count` polygons crosses count - 1 shared edges. Room for a corner at each plus
  // both ends is count + 1, with one spare: 3 polygons give 2 edges, 4 points and a capacity of 5.
  const int capacity = count + 2;
  corners.resize(static_cast<std::size_t>(capacity));
  int n = 0;
  const dtStatus status = m_query->findStraightPath(&from.x, &to.x, polys, count, &corners[0].x,
                                                    nullptr, nullptr, &n, capacity);
  if (dtStatusFailed(status)) n = 0;
  corners.resize(static_cast<std::size_t>(n));
  return corners;
}

float NavMeshQuery::StraightPathLength(Vec3 from, Vec3 to, const NavPolyRef* polys,
                                       int count) const {
  const std::vector<Vec3> corners = StraightPath(from, to, polys, count);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

std::optional<Vec3> NavMeshQuery::Raycast(const NavPoint& from, Vec3 to) const {
  if (!m_valid || from.poly == 0) return std::nullopt;
  float t = 0;
  Vec3 normal(0);
  NavPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  const dtStatus status = m_query->raycast(from.poly, &from.position.x, &to.x, m_filter.get(), &t,
                                           &normal.x, visited, &visitedCount, kMaxPathPolys);
  if (dtStatusFailed(status) || t > 1.0f) return std::nullopt;  // t is FLT_MAX when clear
  Vec3 hit = from.position + (to - from.position) * t;
  // The interpolated height follows the straight line between the endpoints, not the ground. The
  // last polygon visited supplies the surface height; if it has none at this spot, the
  // interpolated one stays.
  if (visitedCount > 0)
    if (auto h = Height(visited[visitedCount - 1], hit)) hit.y = *h;
  return hit;
}

std::optional<float> NavMeshQuery::Height(NavPolyRef poly, Vec3 p) const {
  float h = 0;
  if (!m_valid || dtStatusFailed(m_query->getPolyHeight(poly, &p.x, &h))) return std::nullopt;
  return h;
}

}  // namespace rb
