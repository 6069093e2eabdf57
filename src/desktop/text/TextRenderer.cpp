/*
 * Joins the layouter to the GL side: a request becomes a layout, the layout becomes coloured quads
 * in target pixels, and the text program draws them. Place can also be used alone by a caller that
 * batches the quads itself. Init creates the GL objects; until then Place returns nothing and Draw
 * does nothing.
 */
#include "desktop/text/TextRenderer.h"

#include "desktop/text/AtlasTextures.h"
#include "desktop/text/TextProgram.h"
#include "platform/log/Log.h"

namespace rb {

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

bool TextRenderer::Init(Log& log, const std::string& fontRoot) {
  // A missing font doesn't stop the setup: the result is false, yet drawing works with the fonts
  // that opened. After a shader failure the textures remain, so Place still works while Draw
  // returns early.
  const bool fonts = m_layouter.Init(log, fontRoot);
  m_textures = std::make_unique<AtlasTextures>();
  m_program = std::make_unique<TextProgram>();
  std::string error;
  if (!m_program->Create(error)) {
    log.Error("Text: shader failed: " + error);
    m_program.reset();
    return false;
  }
  return fonts;
}

void TextRenderer::UploadAtlas() {
  if (m_textures) m_textures->Sync(m_layouter.atlas());
}

std::vector<PlacedGlyph> TextRenderer::Place(const TextLayout& layout, const TextBox& box,
                                             const TextStyle& style) {
  // Laying out may have added glyphs or grown a page, so textures are synced before their ids and
  // sizes are read below.
  UploadAtlas();
  std::vector<PlacedGlyph> placed;
  if (!m_textures || layout.quads.empty()) return placed;
  const Vec2 origin = PlaceLayout(layout, box);
  // Copies under the text: the shadow lowest, then the outline at eight compass points.
  std::vector<std::pair<Vec2, Color>> copies;
  if (style.shadowOffset != Vec2(0, 0) && style.shadowColour.a > 0)
    copies.push_back({style.shadowOffset, style.shadowColour});
  if (style.outlineWidth > 0 && style.outlineColour.a > 0) {
    // Corner copies move by this much on both axes, so a width of 2 puts them about 2.8 pixels
    // away.
    const float w = style.outlineWidth;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) copies.push_back({Vec2(dx * w, dy * w), style.outlineColour});
  }
  // The text itself comes last and so on top; with shadow and outline that makes ten copies of
  // each quad.
  copies.push_back({Vec2(0, 0), style.colour});
  placed.reserve(copies.size() * layout.quads.size());
  // Copies form the outer loop so that one glyph's shadow or outline never covers its neighbour's
  // text.
  for (const auto& [offset, colour] : copies) {
    for (const GlyphQuad& q : layout.quads) {
      const AtlasTextures::Texture texture = m_textures->Page(q.page);
      if (texture.id == 0 || texture.size <= 0) continue;
      // Uses the page's present size: texel 128 is 0.25 on a page of 512 and 0.125 once it has
      // grown to 1024. Quads placed before a growth therefore have to be placed again.
      const float texel = 1.0f / static_cast<float>(texture.size);
      PlacedGlyph g;
      g.x0 = origin.x + offset.x + q.x0;
      g.y0 = origin.y + offset.y + q.y0;
      g.x1 = origin.x + offset.x + q.x1;
      g.y1 = origin.y + offset.y + q.y1;
      g.u0 = q.u0 * texel;
      g.v0 = q.v0 * texel;
      g.u1 = q.u1 * texel;
      g.v1 = q.v1 * texel;
      g.texture = texture.id;
      g.textureWidth = g.textureHeight = texture.size;
      g.colour = colour;
      placed.push_back(g);
    }
  }
  return placed;
}

void TextRenderer::Draw(const TextLayout& layout, const TextBox& box, const TextStyle& style,
                        int targetWidth, int targetHeight) {
  if (!m_program) return;
  m_program->Draw(Place(layout, box, style), targetWidth, targetHeight);
}

void TextRenderer::Draw(const TextRequest& request, const TextBox& box, const TextStyle& style,
                        int targetWidth, int targetHeight) {
  // The cached layout is used up within this call, so no reference to it outlives the frame.
  Draw(Layout(request), box, style, targetWidth, targetHeight);
}

}  // namespace rb
