/*
 * Turns a scene's world-space canvas images and particle bursts into camera-facing quads in one
 * vertex list. Each call collects bars and sparks as Quad records, sorts the bars far to near,
 * then has Emit expand them into vertices, bars first and sparks after, which is the order the two
 * counts in BillboardList rely on. Nothing is kept between calls: a spark's place is recomputed
 * from its burst's seed, its index and the burst's age.
 */
#include "desktop/render/Billboards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rb {

namespace {

// Behind a bar's fill, so an emptied bar still shows how much is gone.
constexpr Color kBarBacking{0.08f, 0.08f, 0.08f, 0.7f};
// Sparks shrink to this share of their size as they fade.
constexpr float kSparkEndScale = 0.4f;

// One billboard before expansion; halfSize runs along the camera's right and up axes, not the
// object's own.
struct Quad {
  Vec3 centre;
  Vec2 halfSize;
  Color colour;
  float round;
  float depth;  // distance along the view, for ordering
};

// Camera axes in world space plus the eye position, shared by every quad of a call so that all of
// them lie parallel to the view plane.
struct Basis {
  Vec3 right, up, forward, eye;
};

void Emit(const Quad& q, const Basis& b, std::vector<float>& out) {
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& c : kCorners) {
    const Vec3 p = q.centre + b.right * (c[0] * q.halfSize.x) + b.up * (c[1] * q.halfSize.y);
    // Corner signs double as texture coordinates: -1 becomes 0 and 1 stays 1. The ten floats must
    // match kFloatsPerVertex.
    out.insert(out.end(), {p.x, p.y, p.z, (c[0] + 1) / 2, (c[1] + 1) / 2, q.colour.r, q.colour.g,
                           q.colour.b, q.colour.a, q.round});
  }
}

// Compares without regard to case; AddBar treats any other method as horizontal.
bool IsVertical(const std::string& method) {
  std::string lower = method;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "vertical";
}

// Pushes the backing and then the fill with the same depth, so the stable sort cannot swap them.
void AddBar(const Image& image, const Basis& b, std::vector<Quad>& out) {
  const Transform& t = image.transform();
  const Vec3 scale = t.LossyScale();
  Vec2 size = kDefaultWorldBarSize;
  Vec2 offset(0);
  if (const auto* rect = image.gameObject().GetComponent<RectTransform>()) {
    size = rect->sizeDelta;
    offset = rect->anchoredPosition;
  }
  // A mirrored (negative) scale must not give a negative size, while the offset below keeps the
  // sign and moves to the other side.
  size *= Vec2(std::abs(scale.x), std::abs(scale.y));
  offset *= Vec2(scale.x, scale.y);
  const Vec3 centre = t.Position() + b.right * offset.x + b.up * offset.y;
  const float depth = glm::dot(centre - b.eye, b.forward);
  const Vec2 half = size * 0.5f;
  out.push_back({centre, half, kBarBacking, 0, depth});

  const float fill = image.fillAmount();
  if (fill <= 0) return;
  // The filled part keeps its start edge where the backing's is.
  Quad filled{centre, half, image.color, 0, depth};
  if (IsVertical(image.fillMethod)) {
    filled.halfSize.y = half.y * fill;
    filled.centre -= b.up * (half.y - filled.halfSize.y);
  } else {
    // With half.x 0.5 and fill 0.25, the half width becomes 0.125 and the centre moves left by
    // 0.375, so the left edge stays at -0.5.
    filled.halfSize.x = half.x * fill;
    filled.centre -= b.right * (half.x - filled.halfSize.x);
  }
  out.push_back(filled);
}

// A small integer hash (lowbias32): the sparks of a burst follow from its seed alone.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in 0..1 and never rounds
// up to 1.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777216.0f; }

void AddSparks(const ParticleBurst& burst, double time, const Basis& b, std::vector<Quad>& out) {
  const float age = static_cast<float>(burst.Age(time));
  // The lifetime test also protects the division below from zero.
  if (age < 0 || !burst.IsAlive(time) || burst.lifetime <= 0) return;
  const float t = age / burst.lifetime;
  const Vec3 origin = burst.transform().Position();
  const int count = std::clamp(burst.count, 0, ParticleBurst::kMaxCount);
  Color colour = burst.colour;
  colour.a *= 1 - t;
  // Halfway through its life a spark has 1 - 0.6 * 0.5 = 0.7 of its size, hence a half size of
  // 0.35 times burst.size.
  const float half = burst.size * (1 - (1 - kSparkEndScale) * t) / 2;
  for (int i = 0; i < count; ++i) {
    // Seed and index alone pick the direction, so a spark flies straight on from frame to frame
    // without stored state.
    const std::uint32_t h = Hash(burst.seed() * 0x9e3779b9U + static_cast<std::uint32_t>(i));
    // Uniform on the sphere: z uniform in -1..1, angle uniform round it.
    const float z = Unit(h) * 2 - 1;
    // Hashing again gives the angle bits of its own instead of tying it to z.
    const float angle = Unit(Hash(h)) * 6.2831853f;
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 dir(ring * std::cos(angle), z, ring * std::sin(angle));
    const Vec3 p =
        origin + dir * (burst.speed * age) - Vec3(0, 0.5f * burst.gravity * age * age, 0);
    out.push_back({p, Vec2(half), colour, 1, glm::dot(p - b.eye, b.forward)});
  }
}

}  // namespace

void BuildBillboards(const Scene& scene, const ViewPose& camera, double time, BillboardList& out) {
  out.vertices.clear();
  out.alphaQuads = out.additiveQuads = 0;
  const Basis basis{Rotate(camera.rotation, kRight), Rotate(camera.rotation, kUp),
                    Rotate(camera.rotation, kForward), camera.position};

  // Kept apart because bars blend by order, whereas additive sparks give the same sum in any order
  // and need no sort.
  std::vector<Quad> bars;
  std::vector<Quad> sparks;
  for (const auto& object : scene.Objects()) {
    if (!object->activeInHierarchy() || object->IsDestroyPending()) continue;
    if (const auto* canvas = object->GetComponent<Canvas>();
        canvas && canvas->IsActiveAndEnabled() && canvas->IsWorldSpace()) {
      for (const Image* image : object->GetComponentsInChildren<Image>())
        if (image->IsActiveAndEnabled()) AddBar(*image, basis, bars);
    }
    if (const auto* burst = object->GetComponent<ParticleBurst>();
        burst && burst->IsActiveAndEnabled())
      AddSparks(*burst, time, basis, sparks);
  }

  // Far bars first so nearer ones cover them; a bar's fill stays after its backing.
  std::stable_sort(bars.begin(), bars.end(),
                   [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
  // Quads centred at or behind the eye are dropped, and the count rises only with an emitted quad,
  // keeping it in step with the vertices.
  for (const Quad& q : bars)
    if (q.depth > 0) Emit(q, basis, out.vertices), ++out.alphaQuads;
  for (const Quad& q : sparks)
    if (q.depth > 0) Emit(q, basis, out.vertices), ++out.additiveQuads;
}

}  // namespace rb
