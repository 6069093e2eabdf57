/*
 * Sets drawing state, clears, draws and queries through direct calls to the current OpenGL ES
 * context. No state is cached here, so each setting stays in force until another call changes it,
 * and a pass has to set what it depends on. The clears also change write masks, so masks a pass
 * needs off must be set after clearing.
 */
#include "desktop/render/gl/GlCommands.h"

#include <GLES3/gl3.h>

namespace rb::gl {

namespace {

std::string ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "GL error " + std::to_string(e);
  }
}

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

Capabilities QueryCapabilities() {
  Capabilities c;
  c.version = GlString(GL_VERSION);
  c.renderer = GlString(GL_RENDERER);
  GLint v = 0;
  glGetIntegerv(GL_SAMPLES, &v);
  // One sample per pixel is reported as 0, the same as no multisampling.
  c.samples = v > 1 ? v : 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
  c.maxTextureSize = v;
  return c;
}

void SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void Clear(const Color& colour) {
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClearDepthf(1.0f);
  // glClear obeys the write masks, so a mask left off by an earlier pass would keep old contents.
  // Both stay on afterwards.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ClearDepth() {
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// GL writes no depth while the test is disabled, so Off with `write` true leaves the buffer alone
// and only sets the mask for later.
void SetDepth(DepthTest test, bool write) {
  if (test == DepthTest::Off) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(test == DepthTest::Less ? GL_LESS : GL_LEQUAL);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void SetBlend(Blend blend) {
  if (blend == Blend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Premultiplied colour already holds its alpha, hence the source factor of one: half-transparent
  // red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
  if (blend == Blend::Alpha)
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFunc(GL_ONE, GL_ONE);
}

void SetBackFaceCulling(bool on) {
  if (on) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void SetPolygonOffset(bool on, float factor, float units) {
  if (on) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(factor, units);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void SetColorWrite(bool on) {
  const GLboolean v = on ? GL_TRUE : GL_FALSE;
  glColorMask(v, v, v, v);
}

void DrawIndexedInstanced(int indexCount, bool wideIndices, int instances) {
  glDrawElementsInstanced(GL_TRIANGLES, indexCount,
                          wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr, instances);
}

void DrawIndexed(int indexCount, bool wideIndices, int first) {
  // GL wants a byte offset passed as a pointer: index 6 is byte 12 with 16-bit indices, 24 with
  // 32-bit ones.
  const std::size_t bytes = static_cast<std::size_t>(first) * (wideIndices ? 4 : 2);
  glDrawElements(GL_TRIANGLES, indexCount, wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(bytes));
}

unsigned BoundFramebuffer() {
  GLint id = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &id);
  return static_cast<unsigned>(id);
}

void BindFramebuffer(unsigned id) { glBindFramebuffer(GL_FRAMEBUFFER, id); }

void UnbindAll(int units) {
  glUseProgram(0);
  // The vertex array goes before the index buffer, whose binding it stores; the other order would
  // strip the buffer from it.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Counts down so that unit 0 is the active one at the end.
  for (int u = units - 1; u >= 0; --u) {
    glActiveTexture(GL_TEXTURE0 + u);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

void Finish() { glFinish(); }

std::vector<std::string> TakeErrors() {
  std::vector<std::string> errors;
  // A lost context reports the same error forever; a bound keeps this from spinning.
  for (int i = 0; i < 16; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    errors.push_back(ErrorName(e));
  }
  return errors;
}

}  // namespace rb::gl
