#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/text/TextLayout.h"
#include "desktop/text/TextLayouter.h"

namespace rb {

class Log;
class AtlasTextures;
class TextProgram;

/// Text for the interface pass: TextLayouter's layouts plus the glyph atlas as GL textures
/// (GL_R8, red = coverage) and a small shader that draws them. Made, used and destroyed with
/// the GL context current, on the main thread.
///
/// Two ways to draw: Draw() issues GL itself (alpha blending on, depth off; it leaves its
/// program, vertex array and texture bound), or Place() gives quads in drawable pixels with
/// their atlas texture for an interface batch to draw (coverage in the red channel, drawn in
/// the quad's colour). Place and Draw upload new glyphs first, so call them after Layout.
class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Opens the fonts and builds the shader. False with error lines when a font is missing or
  /// the shader fails (a missing font still leaves the others working).
  bool Init(Log& log, const std::string& fontRoot = FontSet::kDefaultRoot);

  /// The (cached) layout of `request`; see TextLayouter::Layout.
  const TextLayout& Layout(const TextRequest& request) { return m_layouter.Layout(request); }

  /// The layout's quads placed in `box` by its anchor, outline and shadow copies first, with
  /// 0..1 texture coordinates of the current atlas textures.
  std::vector<PlacedGlyph> Place(const TextLayout& layout, const TextBox& box,
                                 const TextStyle& style);

  /// Draws the layout in `box` of a drawable `targetWidth` x `targetHeight` pixels.
  void Draw(const TextLayout& layout, const TextBox& box, const TextStyle& style, int targetWidth,
            int targetHeight);
  /// Lays out and draws in one call (the request's maxWidth is used as given).
  void Draw(const TextRequest& request, const TextBox& box, const TextStyle& style, int targetWidth,
            int targetHeight);

  /// Sends glyphs rasterized since the last upload to the GL textures.
  void UploadAtlas();

  TextLayouter& layouter() { return m_layouter; }

 private:
  TextLayouter m_layouter;
  std::unique_ptr<AtlasTextures> m_textures;
  std::unique_ptr<TextProgram> m_program;
};

}  // namespace rb
