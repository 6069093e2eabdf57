#include "desktop/render/gl/GlTexture.h"

#include <GLES3/gl3.h>

#include <utility>

namespace rb::gl {

namespace {

void Parameters(GLint minFilter, GLint magFilter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GlTexture::GlTexture(GlTexture&& o) noexcept
    : m_id(std::exchange(o.m_id, 0)), m_width(o.m_width), m_height(o.m_height) {}

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
  if (this != &o) {
    Release();
    m_id = std::exchange(o.m_id, 0);
    m_width = o.m_width;
    m_height = o.m_height;
  }
  return *this;
}

void GlTexture::CreateImage(int width, int height, const std::uint8_t* rgba) {
  Recreate(width, height);
  // GL's first row is the bottom one; the picture's is the top. Sampling with v flipped
  // would be one more convention, so the rows go up as they are and uv (0, 0) is the
  // picture's top-left, as glTF and the primitives expect.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  Parameters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
}

void GlTexture::CreateDisplayImage(int width, int height, const std::uint8_t* rgba) {
  Recreate(width, height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 goes up first, so v = 0 is the picture's top row, as for CreateImage.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  Parameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlTexture::CreateFloatTable(int width, int height) {
  Recreate(width, height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
  Parameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
}

void GlTexture::UpdateFloatRows(int rows, const float* rgba) {
  if (rows <= 0) return;
  glBindTexture(GL_TEXTURE_2D, m_id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, rows, GL_RGBA, GL_FLOAT, rgba);
}

void GlTexture::CreateShadowDepth(int size) {
  Recreate(size, size);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  Parameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void GlTexture::Recreate(int width, int height) {
  Release();
  glGenTextures(1, &m_id);
  glBindTexture(GL_TEXTURE_2D, m_id);
  m_width = width;
  m_height = height;
}

void GlTexture::Release() {
  if (m_id) glDeleteTextures(1, &m_id);
  m_id = 0;
  m_width = m_height = 0;
}

void GlTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, m_id);
}

}  // namespace rb::gl
