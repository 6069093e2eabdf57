/*
 * Caches the outcome of loading each sprite name: sprites in one map, error lines in the other.
 * After its first Find a name is in exactly one of them, so the disk is read at most once per
 * name. FileNames uses neither map and scans the directory on each call.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>

#include "platform/scene/Assets.h"
#include "platform/ui/Sprite.h"

namespace rb {

SpriteLibrary::SpriteLibrary(std::filesystem::path spritesDir) : m_dir(std::move(spritesDir)) {}

// Defined here because destroying the unique_ptr values needs the complete Sprite type, which the
// header only declares.
SpriteLibrary::~SpriteLibrary() = default;

const Sprite* SpriteLibrary::Find(std::string_view name, std::string& error) {
  if (auto it = m_loaded.find(name); it != m_loaded.end()) return it->second.get();
  if (auto it = m_failed.find(name); it != m_failed.end()) {
    error = it->second;
    return nullptr;
  }
  std::unique_ptr<Sprite> sprite;
  // A refused name never becomes a path, but it is remembered as failed like a broken file.
  if (!Assets::IsSafeName(name))
    error = "sprite name \"" + std::string(name) + "\" is not a plain file name";
  else
    sprite = Sprite::Load(m_dir / (std::string(name) + ".png"), std::string(name), error);
  if (!sprite) {
    m_failed.emplace(std::string(name), error);
    return nullptr;
  }
  return m_loaded.emplace(std::string(name), std::move(sprite)).first->second.get();
}

std::vector<std::string> SpriteLibrary::FileNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A directory that cannot be opened yields an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rb
