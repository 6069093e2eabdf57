/*
 * Collects interface quads and polygons into one vertex list, one index list and a list of draw
 * commands. Each Add method first calls Use, directly or through another Add method, to make sure
 * the last command has the right texture and scissor; it then appends vertices and indices and
 * raises that command's index count. Commands therefore cover consecutive runs of indices in
 * drawing order. FillPolygon works out the outline of a partly filled picture, which AddPolygon
 * then cuts into triangles.
 */
#include "desktop/ui/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace rb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Directions closer than this to an axis count as along it (cos 90° is not quite 0).
constexpr float kAlongAxis = 1e-6f;

bool SameTexture(const UiTextureRef& a, const UiTextureRef& b) {
  return a.id == b.id && a.kind == b.kind;
}

// Where a ray from `p` (inside or on the edge of a w x h box, y up) leaves the box.
Vec2 BoxExit(Vec2 p, float angle, float w, float h) {
  const Vec2 d{std::cos(angle), std::sin(angle)};
  float t = std::numeric_limits<float>::max();
  // Each axis gives the distance to the wall the ray heads for, and the nearer wall wins. A
  // direction almost parallel to a wall is skipped, as dividing by it would blow up. From the
  // middle of a 100 x 100 box at 0 degrees only the x wall counts, giving (100, 50).
  if (std::fabs(d.x) > kAlongAxis) t = std::min(t, ((d.x > 0 ? w : 0) - p.x) / d.x);
  if (std::fabs(d.y) > kAlongAxis) t = std::min(t, ((d.y > 0 ? h : 0) - p.y) / d.y);
  // Rounding can put the start a hair outside the box; the bounds here and below keep the result
  // on it.
  t = std::max(t, 0.0f);
  return {std::clamp(p.x + d.x * t, 0.0f, w), std::clamp(p.y + d.y * t, 0.0f, h)};
}

}  // namespace

std::vector<Vec2> FillPolygon(const PixelRect& rect, const FillSpec& fill) {
  float amount = fill.amount;
  // Written as a negated test so that a NaN amount also gives an empty polygon.
  if (!(amount > 0) || rect.Empty()) return {};
  amount = std::min(amount, 1.0f);
  const float x0 = rect.x, y0 = rect.y, x1 = rect.Right(), y1 = rect.Bottom();
  const int origin = fill.origin;
  if (fill.method == FillMethod::Horizontal) {
    const float cut = rect.width * amount;
    // Origin 1 fills from the right, others from the left. With x 10, width 100 and amount 0.25
    // the strip runs from 85 to 110 or from 10 to 35.
    const float left = origin == 1 ? x1 - cut : x0;
    return {{left, y0}, {left + cut, y0}, {left + cut, y1}, {left, y1}};
  }
  if (fill.method == FillMethod::Vertical) {
    const float cut = rect.height * amount;
    // Origin 1 fills from the top, others from the bottom. With y 20, height 80 and amount 0.25
    // the strip runs from 20 to 40 or from 80 to 100.
    const float top = origin == 1 ? y0 : y1 - cut;
    return {{x0, top}, {x1, top}, {x1, top + cut}, {x0, top + cut}};
  }
  // A full radial fill is the plain rectangle, whatever its origin or direction.
  if (amount >= 1) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};

  // Worked in the picture's own frame, y up from its lower-left corner, where clockwise is
  // a falling angle; every point goes back to pixels at the end. `start` is the clockwise
  // sweep's first direction; a counter-clockwise one starts where that one would end.
  const float w = rect.width, h = rect.height;
  const float quarter = kPi / 2;
  Vec2 pivot{w / 2, h / 2};
  float start = 0, range = 2 * kPi;
  if (fill.method == FillMethod::Radial90) {
    // The pivots go clockwise from the lower-left corner, and each step turns the start by a
    // quarter. Origin 0 sweeps from straight up to the right; origin 1, at the upper-left, sweeps
    // from the right to straight down.
    const Vec2 corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    pivot = corners[origin & 3];
    start = quarter - quarter * (origin & 3);
    range = quarter;
  } else if (fill.method == FillMethod::Radial180) {
    const Vec2 edges[4] = {{w / 2, 0}, {0, h / 2}, {w / 2, h}, {w, h / 2}};
    pivot = edges[origin & 3];
    start = kPi - quarter * (origin & 3);
    range = kPi;
  } else {
    // Origin 0 starts straight down, 1 left, 2 up and 3 right.
    start = -quarter - quarter * (origin & 3);
  }
  const float direction = fill.clockwise ? -1.0f : 1.0f;
  // For a quarter at origin 0 the start moves from 90 to 0 degrees, and the sweep rises back to
  // 90. A full circle begins and ends in the same direction, so it needs no shift.
  if (!fill.clockwise && range < 2 * kPi) start -= range;
  const float sweep = range * amount;
  auto progress = [&](Vec2 corner) {
    // The angle from the start to the corner, counted in the sweep's direction and wrapped into
    // one turn. In a square swept clockwise from the top, the upper-right corner comes at 45
    // degrees and the lower-right at 135.
    float s = direction * (std::atan2(corner.y - pivot.y, corner.x - pivot.x) - start);
    while (s < 0) s += 2 * kPi;
    while (s >= 2 * kPi) s -= 2 * kPi;
    return s;
  };
  std::vector<std::pair<float, Vec2>> corners;
  for (Vec2 c : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
    // A corner that is the pivot has no direction from itself and is already the polygon's first
    // point.
    if (c == pivot) continue;
    const float s = progress(c);
    // Corners exactly on the first or last ray are left out, since BoxExit supplies those points.
    // Half of a square swept clockwise from the top gives the centre, top middle, upper-right,
    // lower-right and bottom middle.
    if (s > 0 && s < sweep) corners.push_back({s, c});
  }
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vec2> local{pivot, BoxExit(pivot, start, w, h)};
  for (const auto& [s, c] : corners) local.push_back(c);
  local.push_back(BoxExit(pivot, start + direction * sweep, w, h));
  std::vector<Vec2> points;
  points.reserve(local.size());
  for (Vec2 p : local) points.push_back({x0 + p.x, y1 - p.y});
  return points;
}

void QuadBatch::Clear() {
  m_vertices.clear();
  m_indices.clear();
  m_commands.clear();
  m_scissor.reset();
}

void QuadBatch::SetScissor(std::optional<PixelRect> rect) { m_scissor = rect; }

void QuadBatch::Use(const UiTextureRef& texture) {
  if (!m_commands.empty()) {
    UiDrawCommand& last = m_commands.back();
    // Only the last command is compared, so textures A, B, A make three commands and later quads
    // stay on top of earlier ones.
    if (SameTexture(last.texture, texture) && last.scissor == m_scissor) return;
    if (last.indexCount == 0) {  // nothing drawn with it yet: reuse the slot
      // The slot's first index still holds, because no indices were added since it was made.
      last.texture = texture;
      last.scissor = m_scissor;
      return;
    }
  }
  UiDrawCommand command;
  command.texture = texture;
  command.scissor = m_scissor;
  command.firstIndex = static_cast<int>(m_indices.size());
  m_commands.push_back(command);
}

std::uint32_t QuadBatch::Vertex(float x, float y, float u, float v, const Color& c) {
  m_vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
  return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

void QuadBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const Color& c) {
  // Drops empty and inverted quads; AddSliced relies on this for borders of zero width. The caller
  // must have called Use, as the count below goes to the last command.
  if (!(x1 > x0) || !(y1 > y0)) return;
  const std::uint32_t a = Vertex(x0, y0, u0, v0, c);
  const std::uint32_t b = Vertex(x1, y0, u1, v0, c);
  const std::uint32_t d = Vertex(x1, y1, u1, v1, c);
  const std::uint32_t e = Vertex(x0, y1, u0, v1, c);
  m_indices.insert(m_indices.end(), {a, b, d, a, d, e});
  m_commands.back().indexCount += 6;
}

void QuadBatch::AddRect(const PixelRect& rect, const Color& colour) {
  AddImage(rect, UiTextureRef{}, PixelRect{0, 0, 1, 1}, colour);
}

void QuadBatch::AddImage(const PixelRect& rect, const UiTextureRef& texture, const PixelRect& uv,
                         const Color& colour) {
  if (rect.Empty() || colour.a <= 0) return;
  Use(texture);
  Quad(rect.x, rect.y, rect.Right(), rect.Bottom(), uv.x, uv.y, uv.Right(), uv.Bottom(), colour);
}

void QuadBatch::AddSliced(const PixelRect& rect, const UiTextureRef& texture,
                          const SliceBorder& border, float borderScale, const Color& colour) {
  if (rect.Empty() || colour.a <= 0) return;
  const float tw = static_cast<float>(std::max(texture.width, 1));
  const float th = static_cast<float>(std::max(texture.height, 1));
  float left = border.left * borderScale, right = border.right * borderScale;
  float top = border.top * borderScale, bottom = border.bottom * borderScale;
  // A rect smaller than its corners squeezes them rather than overlapping them.
  if (left + right > rect.width) {
    // Both sides shrink by the same factor: borders of 20 and 20 in a rect 30 wide become 15 and
    // 15, leaving no middle column.
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > rect.height) {
    const float k = rect.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.Right() - right, rect.Right()};
  const float ys[4] = {rect.y, rect.y + top, rect.Bottom() - bottom, rect.Bottom()};
  // Texture coordinates use the unscaled border, so scaling changes the corner's size on screen
  // but not the part of the picture it shows. A border of 16 in a texture 64 wide ends at 0.25.
  const float us[4] = {0, border.left / tw, 1 - border.right / tw, 1};
  const float vs[4] = {0, border.top / th, 1 - border.bottom / th, 1};
  Use(texture);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], colour);
}

void QuadBatch::AddFilled(const PixelRect& rect, const UiTextureRef& texture, const PixelRect& uv,
                          const Color& colour, const FillSpec& fill) {
  AddPolygon(FillPolygon(rect, fill), rect, texture, uv, colour);
}

void QuadBatch::AddPolygon(const std::vector<Vec2>& points, const PixelRect& rect,
                           const UiTextureRef& texture, const PixelRect& uv, const Color& colour) {
  if (points.size() < 3 || rect.Empty() || colour.a <= 0) return;
  Use(texture);
  const std::uint32_t first = static_cast<std::uint32_t>(m_vertices.size());
  for (Vec2 p : points) {
    // Coordinates follow each point's place in the whole rect, so a partial fill uncovers the
    // picture without stretching it.
    const float fx = (p.x - rect.x) / rect.width, fy = (p.y - rect.y) / rect.height;
    Vertex(p.x, p.y, uv.x + fx * uv.width, uv.y + fy * uv.height, colour);
  }
  // Triangles fan out from the first point, so that point must see the whole outline, as the pivot
  // of a radial fill does even past half a turn. Five points give three triangles.
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i)
    m_indices.insert(m_indices.end(), {first, first + i, first + i + 1});
  m_commands.back().indexCount += static_cast<int>(points.size() - 2) * 3;
}

void QuadBatch::AddFrame(const PixelRect& r, float t, const Color& colour) {
  // Limited to half the smaller side, so opposite bars meet at most and never overlap.
  t = std::min({t, r.width / 2, r.height / 2});
  if (!(t > 0)) return;
  AddRect({r.x, r.y, r.width, t}, colour);
  AddRect({r.x, r.Bottom() - t, r.width, t}, colour);
  // The side bars leave out the corners already covered above and below, so a translucent colour
  // is not blended twice there.
  AddRect({r.x, r.y + t, t, r.height - 2 * t}, colour);
  AddRect({r.Right() - t, r.y + t, t, r.height - 2 * t}, colour);
}

}  // namespace rb
