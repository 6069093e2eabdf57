/*
 * Builds and owns framebuffer objects, either around a borrowed depth texture or with two
 * renderbuffers of their own. Both create functions drop the old target first, put the caller's
 * framebuffer binding back, and leave the object empty if the driver finds the result incomplete.
 * Bind and ReadPixels, in contrast, leave this framebuffer bound.
 */
#include "desktop/render/gl/GlFramebuffer.h"

#include <GLES3/gl3.h>

#include <utility>

#include "desktop/render/gl/GlTexture.h"

namespace rb::gl {

// The source's ids become 0, so its destructor deletes nothing; its size fields keep their old
// values.
GlFramebuffer::GlFramebuffer(GlFramebuffer&& o) noexcept
    : m_id(std::exchange(o.m_id, 0)),
      m_colour(std::exchange(o.m_colour, 0)),
      m_depth(std::exchange(o.m_depth, 0)),
      m_width(o.m_width),
      m_height(o.m_height) {}

GlFramebuffer& GlFramebuffer::operator=(GlFramebuffer&& o) noexcept {
  if (this != &o) {
    Release();
    m_id = std::exchange(o.m_id, 0);
    m_colour = std::exchange(o.m_colour, 0);
    m_depth = std::exchange(o.m_depth, 0);
    m_width = o.m_width;
    m_height = o.m_height;
  }
  return *this;
}

// The texture needs its storage before this call and must outlive the framebuffer, which only
// refers to it.
bool GlFramebuffer::CreateDepthOnly(const GlTexture& depth) {
  Release();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &m_id);
  glBindFramebuffer(GL_FRAMEBUFFER, m_id);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id(), 0);
  const GLenum none = GL_NONE;
  // Draw and read buffer choices are stored in the bound framebuffer object, so they are set
  // before the old binding returns. None is chosen because there is no colour attachment.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  m_width = depth.width();
  m_height = depth.height();
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Release();
  return complete;
}

// Colour and depth get the same size and no multisampling, so ReadPixels can read them directly.
bool GlFramebuffer::CreateColorDepth(int width, int height) {
  Release();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenRenderbuffers(1, &m_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &m_id);
  glBindFramebuffer(GL_FRAMEBUFFER, m_id);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  m_width = width;
  m_height = height;
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Release();
  return complete;
}

void GlFramebuffer::Release() {
  // The framebuffer first, then what was attached to it.
  if (m_id) glDeleteFramebuffers(1, &m_id);
  if (m_colour) glDeleteRenderbuffers(1, &m_colour);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  // Zeroed ids make a second Release do nothing.
  m_id = m_colour = m_depth = 0;
  m_width = m_height = 0;
}

void GlFramebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_id); }

std::vector<std::uint8_t> GlFramebuffer::ReadPixels() const {
  // Four bytes per pixel: a 2 x 3 target gives 24. The cast comes first so the product is computed
  // in std::size_t, not int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, m_id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return pixels;
}

}  // namespace rb::gl
