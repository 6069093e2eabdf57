#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiRect.h"

namespace rb {

/// A rectangle in drawable pixels, origin top-left, y down: the layout's screen pixels, since
/// the front end lays the interface out at the drawable's size.
using PixelRect = UiRect;

/// What a quad samples: nothing (plain colour), a picture (RGBA, display-space colours) or a
/// coverage mask (the glyph atlas: red channel = ink coverage, drawn in the vertex colour).
enum class UiTextureKind : std::uint8_t { None, Rgba, Coverage };

/// A texture as the batch sees it: a GL name and its size in texels (for 9-slice borders).
struct UiTextureRef {
  unsigned id = 0;
  int width = 1;
  int height = 1;
  UiTextureKind kind = UiTextureKind::None;
};

/// 9-slice borders in texels of the sprite: left, bottom, right, top (what stays unscaled).
struct SliceBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

/// How an Image is cut by its fill: the widget's fillMethod, fillAmount, fillOrigin and
/// fillClockwise.
struct FillSpec {
  FillMethod method = FillMethod::Radial360;
  /// Shown share, 0..1.
  float amount = 1;
  /// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
  /// top. Radial90: about the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  /// Radial180: about the middle of the edge 0 bottom, 1 left, 2 top, 3 right. Radial360:
  /// about the centre, starting toward the edge 0 bottom, 1 left, 2 top, 3 right.
  int origin = 0;
  /// Radial fills grow clockwise on screen, else counter-clockwise.
  bool clockwise = true;
};

/// One vertex of the interface: pixel position, texture coordinate (0,0 = the picture's top
/// left), colour in display space with straight alpha.
struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

/// A run of indices drawn with one texture and one scissor box.
struct UiDrawCommand {
  UiTextureRef texture;
  std::optional<PixelRect> scissor;
  int firstIndex = 0;
  int indexCount = 0;
};

/// Collects a frame's interface as triangles, in painter's order, merging consecutive quads
/// that share a texture and scissor into one command. No GL here: UiRenderer uploads and
/// draws what this builds, and tests read the vertices directly.
class QuadBatch {
 public:
  /// Forgets everything (start of a frame).
  void Clear();

  /// Draws from here on are clipped to `rect` (nullopt: no clipping).
  void SetScissor(std::optional<PixelRect> rect);
  const std::optional<PixelRect>& scissor() const { return m_scissor; }

  /// A plain rectangle of `colour`.
  void AddRect(const PixelRect& rect, const Color& colour);
  /// A textured rectangle; `uv` is the part of the texture it shows (x,y top-left, in 0..1).
  void AddImage(const PixelRect& rect, const UiTextureRef& texture, const PixelRect& uv,
                const Color& colour);
  /// A 9-slice picture: the corners keep their size (`border` texels times `borderScale`
  /// pixels per texel, shrunk to fit a small rect), the edges stretch along, the centre both.
  void AddSliced(const PixelRect& rect, const UiTextureRef& texture, const SliceBorder& border,
                 float borderScale, const Color& colour);
  /// The shown part of a picture (or of a plain rectangle when `texture` has no id), cut as
  /// `fill` says (see FillPolygon).
  void AddFilled(const PixelRect& rect, const UiTextureRef& texture, const PixelRect& uv,
                 const Color& colour, const FillSpec& fill);
  /// An outline `thickness` pixels wide just inside `rect` (the focus highlight).
  void AddFrame(const PixelRect& rect, float thickness, const Color& colour);
  /// A convex polygon (fan from the first point) with its uv interpolated over `rect`.
  void AddPolygon(const std::vector<Vec2>& points, const PixelRect& rect,
                  const UiTextureRef& texture, const PixelRect& uv, const Color& colour);

  const std::vector<UiVertex>& vertices() const { return m_vertices; }
  const std::vector<std::uint32_t>& indices() const { return m_indices; }
  const std::vector<UiDrawCommand>& commands() const { return m_commands; }

 private:
  // The command that takes the next indices, opened anew when texture or scissor changes.
  void Use(const UiTextureRef& texture);
  std::uint32_t Vertex(float x, float y, float u, float v, const Color& c);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Color& c);

  std::vector<UiVertex> m_vertices;
  std::vector<std::uint32_t> m_indices;
  std::vector<UiDrawCommand> m_commands;
  std::optional<PixelRect> m_scissor;
};

/// Points of the part of `rect` a fill shows, a polygon that is star-shaped about its first
/// point (so a fan from it covers it); empty when nothing shows. A full amount gives the
/// rectangle's four corners. A radial fill starts along the inside edge of its origin (for
/// Radial360, toward the origin edge) and sweeps `amount` of its 90, 180 or 360 degrees.
std::vector<Vec2> FillPolygon(const PixelRect& rect, const FillSpec& fill);

}  // namespace rb
