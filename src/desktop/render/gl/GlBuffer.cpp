#include "desktop/render/gl/GlBuffer.h"

#include <GLES3/gl3.h>

#include <utility>

namespace rb::gl {

namespace {
GLenum Target(GlBuffer::Kind kind) {
  return kind == GlBuffer::Kind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}
}  // namespace

GlBuffer::GlBuffer(GlBuffer&& o) noexcept
    : m_id(std::exchange(o.m_id, 0)),
      m_kind(o.m_kind),
      m_size(o.m_size),
      m_capacity(o.m_capacity) {}

GlBuffer& GlBuffer::operator=(GlBuffer&& o) noexcept {
  if (this != &o) {
    Release();
    m_id = std::exchange(o.m_id, 0);
    m_kind = o.m_kind;
    m_size = o.m_size;
    m_capacity = o.m_capacity;
  }
  return *this;
}

void GlBuffer::Create(Kind kind) {
  Release();
  m_kind = kind;
  glGenBuffers(1, &m_id);
}

void GlBuffer::Release() {
  if (m_id) glDeleteBuffers(1, &m_id);
  m_id = 0;
  m_size = m_capacity = 0;
}

void GlBuffer::Bind() const { glBindBuffer(Target(m_kind), m_id); }

void GlBuffer::Upload(const void* data, std::size_t bytes, bool stream) {
  Bind();
  const GLenum target = Target(m_kind);
  if (!stream) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    m_size = m_capacity = bytes;
    return;
  }
  // Orphan the old storage each frame so the driver never waits for last frame's draws;
  // grow by half again to keep reallocations rare as a scene fills up.
  if (bytes > m_capacity) m_capacity = bytes + bytes / 2;
  glBufferData(target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  m_size = bytes;
}

}  // namespace rb::gl
