/*
 * Holds one OpenGL texture name together with its size. Create makes and fills it, Release deletes
 * it, and a move hands the name over so that it is deleted once.
 */
#include "desktop/ui/UiTexture.h"

#include <GLES3/gl3.h>

#include <utility>

namespace rb {

// The source's id becomes 0, so its destructor deletes nothing.
UiTexture::UiTexture(UiTexture&& o) noexcept
    : m_id(std::exchange(o.m_id, 0)), m_width(o.m_width), m_height(o.m_height) {}

UiTexture& UiTexture::operator=(UiTexture&& o) noexcept {
  if (this != &o) {
    // Frees the texture held so far, whose name would otherwise be lost when overwritten.
    Release();
    m_id = std::exchange(o.m_id, 0);
    m_width = o.m_width;
    m_height = o.m_height;
  }
  return *this;
}

void UiTexture::Create(int width, int height, const std::uint8_t* rgba) {
  Release();
  glGenTextures(1, &m_id);
  glBindTexture(GL_TEXTURE_2D, m_id);
  m_width = width;
  m_height = height;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 goes up first, so v = 0 is the picture's top row, as the batch's uvs have it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Puts back GL's default, since this setting outlives the texture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void UiTexture::Release() {
  if (m_id) glDeleteTextures(1, &m_id);
  m_id = 0;
  m_width = m_height = 0;
}

}  // namespace rb
