#pragma once

#include <string>

#include "desktop/render/gl/GlBuffer.h"
#include "desktop/render/gl/GlProgram.h"
#include "desktop/render/gl/GlVertexArray.h"
#include "desktop/render/gl/GlTexture.h"

namespace rb {

class QuadBatch;

/// Draws a QuadBatch with OpenGL ES 3.0: one small program for plain, picture and coverage
/// quads, alpha-blended over what is in the framebuffer, one draw call per batch command.
/// Main thread, GL context current from Init to Shutdown.
///
/// GL state on return from Draw: blending, scissor and depth test off, no program, vertex
/// array, buffer or texture bound, unit 0 active (what the world renderer leaves too).
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer() { Shutdown(); }
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Compiles the program and makes the buffers; false with `error` when the context refuses.
  bool Init(std::string& error);
  void Shutdown();
  bool ready() const { return m_program.valid(); }

  /// Draws `batch` into the bound framebuffer of `width` x `height` pixels. Returns the number
  /// of draw calls it took.
  int Draw(const QuadBatch& batch, int width, int height);

  /// A 1x1 white picture, for quads that want a texture bound anyway.
  const gl::GlTexture& white() const { return m_white; }

 private:
  gl::GlProgram m_program;
  gl::GlVertexArray m_array;
  gl::GlBuffer m_vertices;
  gl::GlBuffer m_indices;
  gl::GlTexture m_white;
  int m_viewport = -1;
  int m_kind = -1;
  int m_texture = -1;
};

}  // namespace rb
