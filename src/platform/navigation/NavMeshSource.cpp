/*
 * Turns a scene's static colliders into triangles and matching analytic solids for a navmesh
 * build. FromScene filters with IsStatic and hands each collider to AddCollider, which brings it
 * to world space as a box or a capsule, a sphere being a capsule of no length. AddBox and
 * AddCapsule both append through AddVertex, which also grows the overall bounds, and AddTriangle,
 * which settles the winding. Each then records a NavSolid, which Contains can test without the
 * triangles, and AddBox also notes the flat top of an unturned box.
 */
#include "platform/navigation/NavMeshSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/Collider.h"

namespace rb {
namespace {

// Coarse enough to keep builds fast, fine enough that the eroded outline of a round obstacle
// stays within a few centimetres of the real one at the usual sizes.
constexpr int kRoundSegments = 12;
// Rings from a cap's pole to its rim: 3 puts them at 30, 60 and 90 degrees, the last at full
// radius.
constexpr int kCapRings = 3;

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A sphere passes the same point twice; returning it here avoids dividing by zero.
  if (len2 <= 0) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

}  // namespace

// Tests the solid shrunk by `margin` on every side, with points on the shrunk surface counting as
// outside. A box with half extent 1 and margin 0.1 holds a point 0.89 along that axis but not one
// at 0.9. A margin as large as a half extent or the radius leaves nothing inside.
bool NavSolid::Contains(Vec3 p, float margin) const {
  if (kind == Kind::Box) {
    const Vec3 d = p - center;
    for (int i = 0; i < 3; ++i)
      if (std::abs(glm::dot(d, axes[i])) >= halfExtents[i] - margin) return false;
    return true;
  }
  const Vec3 q = ClosestOnSegment(p, a, b);
  const float r = radius - margin;
  return r > 0 && glm::dot(p - q, p - q) < r * r;
}

// A collider counts only if it is active, solid and has no rigidbody attached. One with a
// NavMeshAgent on its object or a parent is left out too, so agents do not carve holes in the mesh
// they walk on.
bool NavMeshSource::IsStatic(const Collider& collider) {
  const GameObject& object = collider.gameObject();
  return collider.IsActiveAndEnabled() && !object.IsDestroyPending() && !collider.isTrigger() &&
         collider.attachedRigidbody() == nullptr &&
         object.GetComponentInParent<NavMeshAgent>(true) == nullptr &&
         !NavMeshModifier::Excludes(object);
}

NavMeshSource NavMeshSource::FromScene(const Scene& scene) {
  NavMeshSource source;
  for (const auto& object : scene.Objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const Collider* collider : object->GetComponents<Collider>())
      if (IsStatic(*collider)) source.AddCollider(*collider);
  }
  return source;
}

void NavMeshSource::AddCollider(const Collider& collider) {
  const ColliderShape shape = collider.Shape();
  const Transform& t = collider.transform();
  const Mat4 m = t.LocalToWorld();
  if (shape.kind == ColliderShape::Kind::Box) {
    AddBox(m, collider.center(), shape.size);
    return;
  }
  const Vec3 c = t.TransformPoint(collider.center());
  const float sx = glm::length(Vec3(m[0])), sy = glm::length(Vec3(m[1])),
              sz = glm::length(Vec3(m[2]));
  if (shape.kind == ColliderShape::Kind::Sphere) {
    AddCapsule(c, c, shape.radius * std::max({sx, sy, sz}));
    return;
  }
  // A capsule keeps a round section under uneven scale by taking the larger sideways factor, while
  // its height follows y alone. With radius 0.5 and height 2, unit scale gives a half segment of 1
  // - 0.5 = 0.5; sx = 3 gives radius 1.5 and 1 - 1.5, clamped to 0, so it becomes a sphere.
  const float radius = shape.radius * std::max(sx, sz);
  const float half = std::max(0.0f, shape.height * sy * 0.5f - radius);
  const Vec3 axis = sy > 0 ? Vec3(m[1]) / sy : kUp;
  AddCapsule(c - axis * half, c + axis * half, radius);
}

int NavMeshSource::AddVertex(Vec3 p) {
  // The first vertex seeds both bounds; growing them from a default value could stretch them to a
  // point no collider reaches.
  if (m_vertices.empty()) {
    m_min = m_max = p;
  } else {
    m_min = glm::min(m_min, p);
    m_max = glm::max(m_max, p);
  }
  m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z});
  return static_cast<int>(m_vertices.size() / 3 - 1);
}

// Swaps the last two corners when the normal points against `outward`, so callers may list corners
// in either direction. `outward` needs no unit length, as only the sign of the dot product is
// used.
void NavMeshSource::AddTriangle(int i0, int i1, int i2, Vec3 outward) {
  auto at = [this](int i) {
    return Vec3(m_vertices[i * 3], m_vertices[i * 3 + 1], m_vertices[i * 3 + 2]);
  };
  const Vec3 n = glm::cross(at(i1) - at(i0), at(i2) - at(i0));
  if (glm::dot(n, outward) < 0) std::swap(i1, i2);
  m_triangles.insert(m_triangles.end(), {i0, i1, i2});
}

void NavMeshSource::AddBox(const Mat4& localToWorld, Vec3 center, Vec3 size) {
  const Vec3 half = size * 0.5f;
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 local =
        center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    corner[i] = AddVertex(Vec3(localToWorld * Vec4(local, 1)));
  }
  const glm::mat3 basis(localToWorld);
  // Each face: the axis it is normal to, its side, and its corners in order round the face
  // (corner index bits: 1 = +x, 2 = +y, 4 = +z).
  struct Face {
    int axis;
    float side;
    int c[4];
  };
  static constexpr Face kFaces[6] = {
      {0, -1, {0, 2, 6, 4}}, {0, 1, {1, 3, 7, 5}},  {1, -1, {0, 1, 5, 4}},
      {1, 1, {2, 3, 7, 6}},  {2, -1, {0, 1, 3, 2}}, {2, 1, {4, 5, 7, 6}},
  };
  // Taken before the faces are added: each face appends two triangles in kFaces order, which is
  // how the flat top below finds its own.
  const int firstTriangle = static_cast<int>(m_triangles.size() / 3);
  for (const Face& f : kFaces) {
    Vec3 localNormal(0);
    localNormal[f.axis] = f.side;
    // Orientation is checked against the mapped local normal: its dot product with the true
    // world normal is always positive, also under non-uniform and negative scales.
    const Vec3 outward = basis * localNormal;
    AddTriangle(corner[f.c[0]], corner[f.c[1]], corner[f.c[2]], outward);
    AddTriangle(corner[f.c[0]], corner[f.c[2]], corner[f.c[3]], outward);
  }

  NavSolid solid;
  solid.kind = NavSolid::Kind::Box;
  solid.center = Vec3(localToWorld * Vec4(center, 1));
  solid.min = solid.max = solid.center;
  for (int i = 0; i < 3; ++i) {
    const float len = glm::length(basis[i]);
    // An axis scaled to zero gets a zero vector instead of a division by zero, and its half extent
    // becomes 0 as well.
    solid.axes[i] = len > 0 ? basis[i] / len : Vec3(0);
    solid.halfExtents[i] = std::abs(half[i]) * len;
  }
  for (int i : corner) {
    const Vec3 p(m_vertices[i * 3], m_vertices[i * 3 + 1], m_vertices[i * 3 + 2]);
    solid.min = glm::min(solid.min, p);
    solid.max = glm::max(solid.max, p);
  }
  m_solids.push_back(solid);

  // Unturned (each local axis along a world axis, in order): its up face is a flat rectangle.
  const auto along = [&](int axis) {
    const Vec3 v = basis[axis];
    const float len = glm::length(v);
    return len > 0 && std::abs(v[axis]) >= len * (1 - 1e-6f);
  };
  if (along(0) && along(1) && along(2)) {
    // These are indices into kFaces. If the box began at triangle 24, its +y face (3) starts at 24
    // + 3 * 2 = 30 and also owns 31.
    const int upFace = basis[1].y > 0 ? 3 : 2;  // the local +y face, or -y when flipped
    m_flatTops.push_back({solid.min.x, solid.min.z, solid.max.x, solid.max.z, solid.max.y,
                          firstTriangle + upFace * 2});
  }
}

void NavMeshSource::AddCapsule(Vec3 a, Vec3 b, float radius) {
  // Written as a negated comparison so that a NaN radius is turned away along with zero and
  // negative ones.
  if (!(radius > 0)) return;
  Vec3 u = b - a;
  // Ends less than a millionth of a unit apart give no dependable direction, and normalizing a
  // zero vector would yield NaN, so the up axis stands in.
  const bool sphere = glm::dot(u, u) < 1e-12f;
  u = sphere ? kUp : glm::normalize(u);
  // The cross product vanishes when the helper is parallel to u, so a nearly vertical capsule
  // switches to the other axis.
  const Vec3 helper = std::abs(u.y) < 0.9f ? kUp : kRight;
  const Vec3 v = glm::normalize(glm::cross(helper, u));
  const Vec3 w = glm::cross(u, v);

  // Rings from the top pole down to the bottom pole; a sphere shares one equator.
  std::vector<std::vector<int>> rings;
  auto ring = [&](Vec3 centre, float along, float across) {
    std::vector<int> r;
    for (int s = 0; s < kRoundSegments; ++s) {
      const float phi = 6.2831853f * static_cast<float>(s) / kRoundSegments;
      r.push_back(AddVertex(centre + u * along + (v * std::cos(phi) + w * std::sin(phi)) * across));
    }
    rings.push_back(std::move(r));
  };
  const int top = AddVertex(b + u * radius);
  for (int k = 1; k <= kCapRings; ++k) {
    const float theta = 1.5707963f * static_cast<float>(k) / kCapRings;
    ring(b, radius * std::cos(theta), radius * std::sin(theta));
  }
  // A capsule needs a rim at each end, joined by the side wall, giving 6 rings. A sphere's two
  // rims would coincide and make flat, empty triangles, so the lower one is skipped, leaving 5.
  for (int k = sphere ? kCapRings - 1 : kCapRings; k >= 1; --k) {
    const float theta = 1.5707963f * static_cast<float>(k) / kCapRings;
    ring(a, -radius * std::cos(theta), radius * std::sin(theta));
  }
  const int bottom = AddVertex(a - u * radius);

  auto point = [this](int i) {
    return Vec3(m_vertices[i * 3], m_vertices[i * 3 + 1], m_vertices[i * 3 + 2]);
  };
  auto tri = [&](int i0, int i1, int i2) {
    const Vec3 centroid = (point(i0) + point(i1) + point(i2)) / 3.0f;
    // Away from the nearest point of the core segment is outward everywhere on a capsule, caps and
    // side alike, so one rule orients every triangle.
    AddTriangle(i0, i1, i2, centroid - ClosestOnSegment(centroid, a, b));
  };
  const int n = kRoundSegments;
  for (int s = 0; s < n; ++s) {
    tri(top, rings.front()[s], rings.front()[(s + 1) % n]);
    tri(bottom, rings.back()[(s + 1) % n], rings.back()[s]);
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < n; ++s) {
      const int a0 = rings[r][s], a1 = rings[r][(s + 1) % n];
      const int b0 = rings[r + 1][s], b1 = rings[r + 1][(s + 1) % n];
      tri(a0, b0, b1);
      tri(a0, b1, a1);
    }

  NavSolid solid;
  solid.kind = NavSolid::Kind::Capsule;
  solid.a = a;
  solid.b = b;
  solid.radius = radius;
  solid.center = (a + b) * 0.5f;
  // These bounds come from the exact shape, not the vertices, which lie on its surface and can
  // fall short of its full width between segments.
  solid.min = glm::min(a, b) - Vec3(radius);
  solid.max = glm::max(a, b) + Vec3(radius);
  m_solids.push_back(solid);
}

}  // namespace rb
