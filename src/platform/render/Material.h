#pragma once

// A surface look, read from assets/materials/<name>.json. The file, for level designers:
//
//   {
//     "baseColor": "#6a9f3a",      // or [r, g, b] / [r, g, b, a], each 0..1; default white
//     "shininess": 0.1,            // 0 matte .. 1 glossy; default 0.3
//     "emissive": [0, 0.8, 0.2],   // light the surface gives off itself; default black
//     "texture": "bricks.png"      // optional PNG under assets/textures/, tinted by baseColor
//   }
//
// Unknown keys and wrong types are errors naming the file and the JSON pointer, so a typo
// shows up when the scene loads instead of as a grey wall.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace rb {

class Texture;

/// A loaded, validated material; read-only, owned by RenderAssets and shared by every
/// MeshRenderer that names it.
class Material : public Asset {
 public:
  /// Finds a texture by its name under assets/textures/ (nullptr with `error` set); the
  /// loader asks RenderAssets so each image is decoded once.
  using TextureFinder = std::function<const Texture*(const std::string& name, std::string& error)>;

  Material() = default;
  Material(std::string name, Color baseColor, float shininess, Color emissive,
           const Texture* texture = nullptr);

  /// Reads and validates a file; nullptr with `error` set to one line naming the file, the
  /// JSON pointer of the fault and the problem.
  static std::unique_ptr<Material> Load(const std::filesystem::path& file, std::string name,
                                        const TextureFinder& findTexture, std::string& error);
  /// Validates a document; `source` (a file name) starts every error line.
  static std::unique_ptr<Material> FromJson(const nlohmann::json& document, std::string name,
                                            const std::string& source,
                                            const TextureFinder& findTexture, std::string& error);

  /// Asset name (the file name without ".json").
  const std::string& name() const { return m_name; }
  /// RGBA, 0..1; multiplies the texture when there is one.
  Color baseColor() const { return m_baseColor; }
  /// 0 matte .. 1 glossy (roughness-style: the renderer maps it to highlight size/strength).
  float shininess() const { return m_shininess; }
  /// RGB added unlit, 0..1 each (alpha unused).
  Color emissive() const { return m_emissive; }
  /// The decoded image, or nullptr for a flat colour.
  const Texture* texture() const { return m_texture; }

 private:
  std::string m_name;
  Color m_baseColor{1, 1, 1, 1};
  float m_shininess = 0.3f;
  Color m_emissive{0, 0, 0, 1};
  const Texture* m_texture = nullptr;
};

}  // namespace rb
