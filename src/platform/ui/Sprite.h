#pragma once

// A picture for the interface: assets/sprites/<name>.png, with an optional sidecar
// assets/sprites/<name>.json for 9-slice borders, in pixels of the image:
//
//   { "border": { "left": 12, "right": 12, "top": 12, "bottom": 12 } }
//
// Missing sides are 0; unknown keys, negative sides or sides that overlap (left + right
// beyond the width, top + bottom beyond the height) are errors naming the file. The engine
// reads only the PNG header (for the size); the desktop front end decodes the pixels.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace rb {

/// Pixels kept unstretched at each edge when a sprite is drawn "Sliced".
struct SpriteBorder {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  bool IsZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  bool operator==(const SpriteBorder&) const = default;
};

/// A sprite asset: name, file and shape; read-only, owned by SpriteLibrary, shared by every
/// Image that names it. Fields `f.Ref("sprite", m_sprite)` resolve to it by name.
class Sprite : public Asset {
 public:
  Sprite(std::string name, std::filesystem::path file, int width, int height, SpriteBorder border);

  /// Reads the PNG header of `png` and the sidecar `json` beside it if it exists; nullptr
  /// with `error` set to one line naming the file when either is missing or broken.
  static std::unique_ptr<Sprite> Load(const std::filesystem::path& png, std::string name,
                                      std::string& error);

  /// Asset name (the file name without ".png").
  const std::string& name() const { return m_name; }
  /// The PNG to decode.
  const std::filesystem::path& file() const { return m_file; }
  /// Image size in pixels.
  int width() const { return m_width; }
  int height() const { return m_height; }
  /// 9-slice borders in image pixels (all 0 when the sprite has no sidecar).
  const SpriteBorder& border() const { return m_border; }

 private:
  std::string m_name;
  std::filesystem::path m_file;
  int m_width = 0;
  int m_height = 0;
  SpriteBorder m_border;
};

}  // namespace rb
