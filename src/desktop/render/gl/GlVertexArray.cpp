/*
 * Owns one vertex array name, made by Create and deleted by Release, and describes float inputs
 * through PointFloats, which acts on whatever array and vertex buffer are bound at the call.
 */
#include "desktop/render/gl/GlVertexArray.h"

#include <GLES3/gl3.h>

#include <utility>

namespace rb::gl {

GlVertexArray::GlVertexArray(GlVertexArray&& o) noexcept : m_id(std::exchange(o.m_id, 0)) {}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& o) noexcept {
  if (this != &o) {
    Release();
    m_id = std::exchange(o.m_id, 0);
  }
  return *this;
}

void GlVertexArray::Create() {
  Release();
  glGenVertexArrays(1, &m_id);
}

void GlVertexArray::Release() {
  if (m_id) glDeleteVertexArrays(1, &m_id);
  m_id = 0;
}

void GlVertexArray::Bind() const { glBindVertexArray(m_id); }
void GlVertexArray::Unbind() { glBindVertexArray(0); }

void GlVertexArray::PointFloats(int location, int components, std::size_t strideBytes,
                                std::size_t offsetBytes, int divisor) {
  const auto index = static_cast<GLuint>(location);
  glEnableVertexAttribArray(index);
  // The last argument is a byte offset passed as a pointer: with a buffer bound to
  // GL_ARRAY_BUFFER, GL counts it from the buffer's start, so 12 skips three floats.
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(strideBytes),
                        reinterpret_cast<const void*>(offsetBytes));
  glVertexAttribDivisor(index, static_cast<GLuint>(divisor));
}

}  // namespace rb::gl
