#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class Scene;
class SceneSettingsSchema;

/// A scene's collision layers: "Default" (always layer 0) and the names of its "layers"
/// setting, and which of them meet (every pair does, except the "A/B" entries of its
/// "layerPairsOff" setting). Colliders on layers that do not meet never touch or overlap.
class CollisionLayers {
 public:
  /// Layers a scene may have, Default included (the broadphase keeps one bit per layer and
  /// kind of collider in a 32-bit filter).
  static constexpr int kMaxLayers = 8;
  static constexpr std::string_view kDefault = "Default";
  static constexpr const char* kNamesSetting = "layers";
  static constexpr const char* kPairsOffSetting = "layerPairsOff";

  /// Declares the two scene settings; called when the physics module is installed.
  static void Declare(SceneSettingsSchema& schema);

  /// Only Default, meeting itself.
  CollisionLayers();
  /// Reads a scene's settings: "" when they are sound, else the first problem (and the
  /// layers stay as they were).
  std::string Load(const Scene& scene);

  /// A layer's index, or -1 for a name the scene does not have.
  int IndexOf(std::string_view name) const;
  /// Bit i set when layer `layer` meets layer i.
  std::uint32_t Meets(int layer) const { return m_meets[layer]; }
  int count() const { return static_cast<int>(m_names.size()); }
  /// "Default, Fighter, ..." for error lines.
  std::string KnownNames() const;

 private:
  std::vector<std::string> m_names;
  std::array<std::uint32_t, kMaxLayers> m_meets{};
};

}  // namespace rb
