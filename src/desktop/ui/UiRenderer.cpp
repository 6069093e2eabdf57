/*
 * Uploads a QuadBatch's triangles and draws its commands in order with one shader, counting the
 * draw calls. Init comes first and records the vertex layout in the vertex array, so Draw only
 * binds that array and refills both buffers. Draw sets the blending, depth and scissor state it
 * needs, and at the end turns blending and scissoring off and depth writes on again.
 */
#include "desktop/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "desktop/ui/QuadBatch.h"

namespace rb {

namespace {

// In an 800x600 viewport, pixel (0,0) gives (-1,-1), which the sign flip turns into (-1,1), the
// top left corner.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  // Pixels from the top left to clip space, whose y grows upward.
  vec2 clip = a_position / u_viewport * 2.0 - 1.0;
  gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
}
)";

// Draw passes UiTextureKind's number as u_kind, so the enum's order and these cases must change
// together.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform int u_kind;  // 0 plain colour, 1 picture, 2 coverage in red
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  vec4 c = v_colour;
  if (u_kind == 1) c *= texture(u_texture, v_uv);
  else if (u_kind == 2) c.a *= texture(u_texture, v_uv).r;
  o_colour = c;
}
)";

}  // namespace

bool UiRenderer::Init(std::string& error) {
  if (!m_program.Create(kVertexShader, kFragmentShader, error)) return false;
  m_viewport = m_program.Uniform("u_viewport");
  m_kind = m_program.Uniform("u_kind");
  m_texture = m_program.Uniform("u_texture");
  m_array.Create();
  m_vertices.Create(gl::GlBuffer::Kind::Vertex);
  m_indices.Create(gl::GlBuffer::Kind::Index);
  // The array must be bound before the rest: it stores the index buffer binding, and each
  // attribute pointer takes the vertex buffer bound at that moment.
  m_array.Bind();
  m_vertices.Bind();
  m_indices.Bind();
  constexpr std::size_t stride = sizeof(UiVertex);
  gl::GlVertexArray::PointFloats(0, 2, stride, offsetof(UiVertex, x));
  gl::GlVertexArray::PointFloats(1, 2, stride, offsetof(UiVertex, u));
  gl::GlVertexArray::PointFloats(2, 4, stride, offsetof(UiVertex, r));
  gl::GlVertexArray::Unbind();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  m_white.CreateDisplayImage(1, 1, white);
  return true;
}

void UiRenderer::Shutdown() {
  m_white.Release();
  m_array.Release();
  m_indices.Release();
  m_vertices.Release();
  m_program.Release();
}

int UiRenderer::Draw(const QuadBatch& batch, int width, int height) {
  if (!ready() || batch.indices().empty() || width <= 0 || height <= 0) return 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Alpha has its own source factor of one: a half transparent quad over an opaque pixel gives 0.5
  // + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
  glEnable(GL_BLEND);
  // Straight alpha in, and the framebuffer's alpha kept meaningful for screenshots.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m_program.Use();
  gl::GlProgram::Set(m_viewport, Vec2{static_cast<float>(width), static_cast<float>(height)});
  gl::GlProgram::Set(m_texture, 0);
  m_array.Bind();
  m_vertices.Upload(batch.vertices().data(), batch.vertices().size() * sizeof(UiVertex), true);
  m_indices.Upload(batch.indices().data(), batch.indices().size() * sizeof(std::uint32_t), true);
  glActiveTexture(GL_TEXTURE0);

  int calls = 0;
  bool scissorOn = false;
  for (const UiDrawCommand& command : batch.commands()) {
    if (command.indexCount == 0) continue;
    if (command.scissor) {
      // In a 720 pixel high target, a box from y 100 to 150 starts at row 570.
      const PixelRect& s = *command.scissor;
      if (s.Empty()) continue;
      if (!scissorOn) glEnable(GL_SCISSOR_TEST);
      scissorOn = true;
      // GL's scissor box counts rows from the bottom.
      glScissor(static_cast<GLint>(s.x), static_cast<GLint>(height - s.Bottom()),
                static_cast<GLsizei>(s.width), static_cast<GLsizei>(s.height));
    } else if (scissorOn) {
      // Without this an unclipped command would inherit the previous command's box.
      glDisable(GL_SCISSOR_TEST);
      scissorOn = false;
    }
    // A ref without an id, such as a broken sprite's, is drawn as plain colour whatever its kind
    // says.
    const UiTextureKind kind = command.texture.id ? command.texture.kind : UiTextureKind::None;
    glBindTexture(GL_TEXTURE_2D, kind == UiTextureKind::None ? m_white.id() : command.texture.id);
    gl::GlProgram::Set(m_kind, static_cast<int>(kind));
    // The last argument is a byte offset into the bound index buffer: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, command.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(command.firstIndex * sizeof(std::uint32_t)));
    calls++;
  }
  if (scissorOn) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // The mask also governs glClear, so leaving it off would keep a later clear from resetting the
  // depth buffer.
  glDepthMask(GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::GlVertexArray::Unbind();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  return calls;
}

}  // namespace rb
