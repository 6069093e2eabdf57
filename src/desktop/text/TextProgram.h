#pragma once

#include <string>
#include <vector>

#include "desktop/render/gl/GlBuffer.h"
#include "desktop/render/gl/GlProgram.h"
#include "desktop/render/gl/GlVertexArray.h"
#include "desktop/text/TextLayout.h"

namespace rb {

/// The shader and stream buffer that draw placed glyphs: pixel positions turned into clip
/// space for the target size, coverage from the red channel times the quad's colour, blended
/// premultiplied over what is there. GL context current.
class TextProgram {
 public:
  /// Compiles the shader and makes the buffers; false with `error` from the driver.
  bool Create(std::string& error);
  /// Draws the glyphs in order, one draw per run sharing a texture.
  void Draw(const std::vector<PlacedGlyph>& glyphs, int targetWidth, int targetHeight);

 private:
  gl::GlProgram m_program;
  gl::GlVertexArray m_vertexArray;
  gl::GlBuffer m_vertices;
  int m_targetLocation = -1;
  int m_atlasLocation = -1;
  std::vector<float> m_scratch;
};

}  // namespace rb
