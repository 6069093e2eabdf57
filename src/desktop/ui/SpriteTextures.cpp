/*
 * Caches GL textures by sprite address and library sprites by name. Failures are remembered like
 * successes, so a broken file or an unknown name costs one attempt and later calls answer from the
 * maps.
 */
#include "desktop/ui/SpriteTextures.h"

#include "desktop/ui/SpriteImage.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"

namespace rb {

UiTextureRef SpriteTextures::For(const Sprite* sprite) {
  if (!sprite) return {};
  auto it = m_textures.find(sprite);
  if (it == m_textures.end()) {
    gl::GlTexture texture;
    SpriteImage image;
    std::string error;
    if (DecodeSpriteImage(sprite->file(), image, error))
      texture.CreateDisplayImage(image.width, image.height, image.rgba.data());
    else
      m_log.Error("Sprite \"" + sprite->name() + "\" cannot be drawn: " + error);
    // A failed decode stores the texture still invalid. The next call finds that entry and returns
    // an empty ref below without reading the file again.
    it = m_textures.emplace(sprite, std::move(texture)).first;
  }
  const gl::GlTexture& t = it->second;
  if (!t.valid()) return {};
  return UiTextureRef{t.id(), t.width(), t.height(), UiTextureKind::Rgba};
}

const Sprite* SpriteTextures::Named(std::string_view name) {
  if (auto it = m_named.find(name); it != m_named.end()) return it->second;
  const Sprite* sprite = nullptr;
  if (m_library) {
    std::string error;
    sprite = m_library->Find(name, error);  // the library logs a failure itself, once
  }
  m_named.emplace(std::string(name), sprite);
  return sprite;
}

}  // namespace rb
