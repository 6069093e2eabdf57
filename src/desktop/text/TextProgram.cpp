/*
 * Draws placed glyph quads as plain triangles streamed through one vertex buffer. Create has to
 * succeed first; Draw then expands each quad into six vertices, uploads them all in one go and
 * issues a draw for each run of neighbours with the same texture. Order is kept throughout, as
 * later glyphs must cover earlier ones.
 */
#include "desktop/text/TextProgram.h"

#include <GLES3/gl3.h>

#include "desktop/render/gl/GlCommands.h"

namespace rb {
namespace {

// Maps pixels to clip space and flips y: on an 800 by 600 target, (400, 0) becomes (0, 1), the
// middle of the top edge.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 u_target;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position.x / u_target.x * 2.0 - 1.0, 1.0 - a_position.y / u_target.y * 2.0,
                     0.0, 1.0);
}
)";

// Colour leaves already multiplied by alpha: white at half alpha under full coverage gives 0.5 in
// all four channels. The blend state must not multiply it again.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  float alpha = v_colour.a * texture(u_atlas, v_uv).r;
  o_colour = vec4(v_colour.rgb * alpha, alpha);
}
)";

// Position 2, texture coordinates 2, colour 4; the offsets in Create and the order in Draw must
// agree with it.
constexpr int kFloatsPerVertex = 8;

}  // namespace

bool TextProgram::Create(std::string& error) {
  if (!m_program.Create(kVertexShader, kFragmentShader, error)) return false;
  m_targetLocation = m_program.Uniform("u_target");
  m_atlasLocation = m_program.Uniform("u_atlas");
  m_vertexArray.Create();
  m_vertexArray.Bind();
  // An attribute pointer records the buffer bound when it is set, so the buffer is prepared before
  // the pointers.
  m_vertices.Create(gl::GlBuffer::Kind::Vertex);
  m_vertices.Upload(nullptr, 0, true);
  const std::size_t stride = kFloatsPerVertex * sizeof(float);
  gl::GlVertexArray::PointFloats(0, 2, stride, 0);
  gl::GlVertexArray::PointFloats(1, 2, stride, 2 * sizeof(float));
  gl::GlVertexArray::PointFloats(2, 4, stride, 4 * sizeof(float));
  gl::GlVertexArray::Unbind();
  return true;
}

void TextProgram::Draw(const std::vector<PlacedGlyph>& glyphs, int targetWidth, int targetHeight) {
  // The shader divides by the target size, so a zero dimension is turned away here.
  if (glyphs.empty() || !m_program.valid() || targetWidth <= 0 || targetHeight <= 0) return;
  // Clearing keeps the capacity, so steady frames don't allocate again.
  m_scratch.clear();
  m_scratch.reserve(glyphs.size() * 6 * kFloatsPerVertex);
  for (const PlacedGlyph& g : glyphs) {
    auto vertex = [&](float x, float y, float u, float v) {
      m_scratch.insert(m_scratch.end(),
                       {x, y, u, v, g.colour.r, g.colour.g, g.colour.b, g.colour.a});
    };
    // Two triangles share the diagonal from top left to bottom right, with no index buffer.
    vertex(g.x0, g.y0, g.u0, g.v0);
    vertex(g.x1, g.y0, g.u1, g.v0);
    vertex(g.x1, g.y1, g.u1, g.v1);
    vertex(g.x0, g.y0, g.u0, g.v0);
    vertex(g.x1, g.y1, g.u1, g.v1);
    vertex(g.x0, g.y1, g.u0, g.v1);
  }
  // Without a depth test, drawing order alone decides what lies on top. These states are not
  // restored on return.
  gl::SetDepth(gl::DepthTest::Off, false);
  gl::SetBlend(gl::Blend::Alpha);
  m_program.Use();
  gl::GlProgram::Set(m_targetLocation, Vec2(targetWidth, targetHeight));
  gl::GlProgram::Set(m_atlasLocation, 0);
  m_vertexArray.Bind();
  m_vertices.Upload(m_scratch.data(), m_scratch.size() * sizeof(float), true);
  glActiveTexture(GL_TEXTURE0);
  // Textures in the order A, A, B, A take three draws; sorting them would save one but could put a
  // shadow over text. A run that starts at glyph 2 starts at vertex 12.
  std::size_t first = 0;
  while (first < glyphs.size()) {
    std::size_t end = first + 1;
    while (end < glyphs.size() && glyphs[end].texture == glyphs[first].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, glyphs[first].texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6),
                 static_cast<GLsizei>((end - first) * 6));
    first = end;
  }
}

}  // namespace rb
