#include "platform/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rb {

namespace {

constexpr std::array<std::pair<std::string_view, PrimitiveShape>, 6> kNames{{
    {"box", PrimitiveShape::Box},
    {"sphere", PrimitiveShape::Sphere},
    {"capsule", PrimitiveShape::Capsule},
    {"cylinder", PrimitiveShape::Cylinder},
    {"cone", PrimitiveShape::Cone},
    {"plane", PrimitiveShape::Plane},
}};

float Length(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

// Builds the triangle list; each triangle is given with the direction its front should face
// and is wound so the engine's rule holds: cross(b - a, c - a) points out of the surface.
class Builder {
 public:
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m_mesh.positions.push_back(p);
    m_mesh.normals.push_back(n);
    m_mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m_mesh.positions.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3& pa = m_mesh.positions[a];
    const Vec3 n = glm::cross(m_mesh.positions[b] - pa, m_mesh.positions[c] - pa);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
  }
  // Two triangles over a quad a-b-c-d (in order around it).
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  // The outward hint of a smooth patch: its vertices' normals summed.
  Vec3 Hint(std::initializer_list<std::uint32_t> vertices) const {
    Vec3 sum(0);
    for (std::uint32_t v : vertices) sum += m_mesh.normals[v];
    return sum;
  }
  const Vec3& Normal(std::uint32_t v) const { return m_mesh.normals[v]; }
  MeshData Finish() {
    m_mesh.ComputeBounds();
    return std::move(m_mesh);
  }

 private:
  MeshData m_mesh;
};

// Normal of the ellipsoid with semi-axes `r` at unit direction `d`: d / r, written without the
// division (times rx * ry * rz) so a zero axis flattens it instead of dividing by zero.
Vec3 EllipsoidNormal(Vec3 d, Vec3 r) {
  const Vec3 n(d.x * r.y * r.z, d.y * r.x * r.z, d.z * r.x * r.y);
  const float len = glm::length(n);
  return len > 1e-12f ? n / len : d;
}

void AddBox(Builder& b, Vec3 h) {
  // One face per axis and sign; (u, v) are the two other axes.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = sign;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::uint32_t corner[4];
      constexpr float kU[4] = {-1, 1, 1, -1}, kV[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vec3 p(0);
        p[axis] = sign * h[axis];
        p[u] = kU[k] * h[u];
        p[v] = kV[k] * h[v];
        corner[k] = b.Vertex(p, n, {(kU[k] + 1) / 2, (kV[k] + 1) / 2});
      }
      b.Quad(corner[0], corner[1], corner[2], corner[3], n);
    }
  }
}

// A surface of revolution about Y: rings from bottom to top, each `segments` + 1 vertices
// (the seam is doubled for the UVs). ring(i) gives the unit direction's latitude (radians)
// and the ring's height offset along Y.
template <class RingFn>
void AddRevolved(Builder& b, Vec3 r, int segments, int rings, RingFn ring) {
  std::vector<std::uint32_t> previous, current;
  for (int i = 0; i <= rings; ++i) {
    const auto [latitude, offset] = ring(i);
    current.clear();
    for (int s = 0; s <= segments; ++s) {
      const float angle =
          glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 d(std::cos(latitude) * std::cos(angle), std::sin(latitude),
                   std::cos(latitude) * std::sin(angle));
      const Vec3 p(d.x * r.x, d.y * r.y + offset, d.z * r.z);
      current.push_back(b.Vertex(p, EllipsoidNormal(d, r),
                                 {static_cast<float>(s) / static_cast<float>(segments),
                                  static_cast<float>(i) / static_cast<float>(rings)}));
    }
    if (!previous.empty()) {
      for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = previous[s], bb = previous[s + 1], c = current[s + 1],
                            d = current[s];
        b.Quad(a, bb, c, d, b.Hint({a, bb, c, d}));
      }
    }
    std::swap(previous, current);
  }
}

void AddSphere(Builder& b, Vec3 r, int segments) {
  const int rings = std::max(2, segments / 2);
  AddRevolved(b, r, segments, rings, [&](int i) {
    return std::pair{-glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / rings,
                     0.0f};
  });
}

void AddCapsule(Builder& b, Vec3 size, int segments) {
  const float half = size.y / 2;
  const float endRadius = std::min(std::min(size.x, size.z) / 2, half);
  const float straight = half - endRadius;  // half-length of the cylindrical middle
  const int endRings = std::max(2, segments / 4);
  const Vec3 r(size.x / 2, endRadius, size.z / 2);
  // Rings 0..endRings: the bottom end up to its equator; endRings+1..: the top end from its
  // equator. The two equators, 2 * straight apart, bound the middle.
  AddRevolved(b, r, segments, 2 * endRings + 1, [&](int i) {
    if (i <= endRings)
      return std::pair{-glm::half_pi<float>() * (1 - static_cast<float>(i) / endRings), -straight};
    const int k = i - endRings - 1;
    return std::pair{glm::half_pi<float>() * static_cast<float>(k) / endRings, straight};
  });
}

// A flat disc at height y facing `up` (+1) or down (-1).
void AddDisc(Builder& b, Vec3 r, float y, float up, int segments) {
  const Vec3 n(0, up, 0);
  const std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::uint32_t last = 0;
  for (int s = 0; s <= segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(angle), sn = std::sin(angle);
    const std::uint32_t v = b.Vertex({c * r.x, y, sn * r.z}, n, {0.5f + c / 2, 0.5f + sn / 2});
    if (s > 0) b.Triangle(centre, last, v, n);
    last = v;
  }
}

void AddCylinder(Builder& b, Vec3 size, int segments) {
  const Vec3 r(size.x / 2, size.y / 2, size.z / 2);
  std::uint32_t lowPrev = 0, highPrev = 0;
  for (int s = 0; s <= segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const Vec3 d(std::cos(angle), 0, std::sin(angle));
    const Vec3 n = EllipsoidNormal(d, {r.x, 1, r.z});
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const std::uint32_t low = b.Vertex({d.x * r.x, -r.y, d.z * r.z}, n, {u, 0});
    const std::uint32_t high = b.Vertex({d.x * r.x, r.y, d.z * r.z}, n, {u, 1});
    if (s > 0) b.Quad(lowPrev, low, high, highPrev, b.Hint({lowPrev, low, high, highPrev}));
    lowPrev = low;
    highPrev = high;
  }
  AddDisc(b, r, -r.y, -1, segments);
  AddDisc(b, r, r.y, 1, segments);
}

void AddCone(Builder& b, Vec3 size, int segments) {
  const Vec3 r(size.x / 2, size.y / 2, size.z / 2);
  const Vec3 apex(0, r.y, 0);
  auto sideNormal = [&](float angle) {
    // Across the slant: the rim's tangent crossed with the way up to the apex, turned outward.
    const Vec3 rim(std::cos(angle) * r.x, -r.y, std::sin(angle) * r.z);
    const Vec3 tangent(-std::sin(angle) * r.x, 0, std::cos(angle) * r.z);
    Vec3 n = glm::cross(tangent, apex - rim);
    if (glm::dot(n, Vec3(std::cos(angle), 0, std::sin(angle))) < 0) n = -n;
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(std::cos(angle), 0, std::sin(angle));
  };
  std::uint32_t previous = 0;
  for (int s = 0; s <= segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const std::uint32_t rim =
        b.Vertex({std::cos(angle) * r.x, -r.y, std::sin(angle) * r.z}, sideNormal(angle), {u, 0});
    if (s > 0) {
      // One apex vertex per slice, its normal halfway round, so the tip shades smoothly.
      const float mid = glm::two_pi<float>() * (static_cast<float>(s) - 0.5f) / segments;
      const std::uint32_t tip = b.Vertex(apex, sideNormal(mid), {u, 1});
      b.Triangle(previous, rim, tip, b.Normal(tip));
    }
    previous = rim;
  }
  AddDisc(b, r, -r.y, -1, segments);
}

void AddPlane(Builder& b, Vec3 size) {
  const Vec3 n(0, 1, 0);
  const float hx = size.x / 2, hz = size.z / 2;
  const std::uint32_t a = b.Vertex({-hx, 0, -hz}, n, {0, 0});
  const std::uint32_t c = b.Vertex({hx, 0, -hz}, n, {1, 0});
  const std::uint32_t d = b.Vertex({hx, 0, hz}, n, {1, 1});
  const std::uint32_t e = b.Vertex({-hx, 0, hz}, n, {0, 1});
  b.Quad(a, c, d, e, n);
}

}  // namespace

std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name) {
  for (const auto& [n, shape] : kNames)
    if (n == name) return shape;
  return std::nullopt;
}

std::string_view PrimitiveShapeName(PrimitiveShape shape) {
  for (const auto& [n, s] : kNames)
    if (s == shape) return n;
  return {};
}

MeshData BuildPrimitive(PrimitiveShape shape, Vec3 size, int segments) {
  size = {Length(size.x), Length(size.y), Length(size.z)};
  segments = std::clamp(segments, 3, 256);
  Builder b;
  switch (shape) {
    case PrimitiveShape::Box: AddBox(b, size / 2.0f); break;
    case PrimitiveShape::Sphere: AddSphere(b, size / 2.0f, segments); break;
    case PrimitiveShape::Capsule: AddCapsule(b, size, segments); break;
    case PrimitiveShape::Cylinder: AddCylinder(b, size, segments); break;
    case PrimitiveShape::Cone: AddCone(b, size, segments); break;
    case PrimitiveShape::Plane: AddPlane(b, size); break;
  }
  return b.Finish();
}

}  // namespace rb
