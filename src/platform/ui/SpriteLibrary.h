#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class Sprite;

/// The interface's sprites (assets/sprites/<name>.png + optional <name>.json), each read on
/// first use and kept for the engine's lifetime, so pointers stay valid across scene loads.
/// Owned by the engine (engine.Get<SpriteLibrary>()); main thread only.
class SpriteLibrary {
 public:
  /// `spritesDir` is assets/sprites. Failures are not logged here: the caller reports them
  /// (a scene load fails with the one line).
  explicit SpriteLibrary(std::filesystem::path spritesDir);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  /// Sprite `name`; nullptr with `error` set to one line (file, what) when it is missing or
  /// broken. A failed name is not retried; the error is the same every time.
  const Sprite* Find(std::string_view name, std::string& error);
  /// Names of the sprite files (without ".png"), sorted; for asset checks and tools.
  std::vector<std::string> FileNames() const;
  const std::filesystem::path& directory() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> m_loaded;
  std::map<std::string, std::string, std::less<>> m_failed;  // name -> error line
};

}  // namespace rb
