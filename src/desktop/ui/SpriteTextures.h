#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/ui/QuadBatch.h"
#include "desktop/render/gl/GlTexture.h"

namespace rb {

class Log;
class Sprite;
class SpriteLibrary;

/// The GL textures of the interface's sprites, decoded from their PNGs on first use and kept
/// (sprites live as long as the engine, so their addresses key the cache). A sprite whose file
/// cannot be decoded logs one error and draws as a plain rectangle from then on. Main thread,
/// GL context current.
class SpriteTextures {
 public:
  /// `library` (may be null) finds the front end's own sprites by name.
  SpriteTextures(Log& log, SpriteLibrary* library) : m_log(log), m_library(library) {}

  /// The texture of `sprite`; an empty ref (no id) for null or a broken file.
  UiTextureRef For(const Sprite* sprite);
  /// The sprite named `name` in the library, or null (logged once) when there is none.
  const Sprite* Named(std::string_view name);
  /// Drops every texture (before the GL context goes).
  void Clear() { m_textures.clear(); }

 private:
  Log& m_log;
  SpriteLibrary* m_library;
  std::map<const Sprite*, gl::GlTexture> m_textures;  // an invalid texture marks a broken file
  std::map<std::string, const Sprite*, std::less<>> m_named;
};

}  // namespace rb
