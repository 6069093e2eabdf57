#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/scene/Prefab.h"

namespace rb {

class Engine;
class Scene;
class GameObject;
class Transform;

/// Scene and template files under the assets folder, read on demand and kept once read, and
/// the resolvers through which fields name assets of every kind.
class Assets {
 public:
  Assets(Engine& engine, std::filesystem::path root);

  const std::filesystem::path& root() const { return m_root; }

  /// A scene made in code (tests, tools); it takes precedence over a file of the same name.
  void RegisterScene(std::string name, std::function<void(Scene&)> build);
  /// Builds scene `name` with every object dormant and every reference resolved; nullptr
  /// after one error line when it cannot be built.
  std::unique_ptr<Scene> BuildScene(const std::string& name);
  /// Names of the scene files (without ".json"), sorted.
  std::vector<std::string> SceneFileNames() const;

  /// A template by name; nullptr with `error` set when it is missing or broken.
  const Prefab* GetPrefab(std::string_view name, std::string& error);
  /// Names of the template files (without ".json"), sorted.
  std::vector<std::string> PrefabFileNames() const;
  /// A template given in code (tests); replaces a file of the same name.
  const Prefab& RegisterPrefab(std::string name, nlohmann::json document);

  /// Registers how fields of asset type `T` find their target by name; each module does this
  /// once for the kinds it owns, when it is installed. `find` returns nullptr with `error` set
  /// when the asset is missing or broken.
  template <class T>
  void RegisterKind(std::function<T*(std::string_view name, std::string& error)> find) {
    m_kinds[std::type_index(typeid(T))] = [find = std::move(find)](std::string_view n,
                                                                   std::string& e) -> Asset* {
      return find(n, e);
    };
  }
  /// The asset of kind `type` named `name`; nullptr with `error` set when it is missing, broken
  /// or of a kind no module registered.
  Asset* Resolve(const std::type_info& type, std::string_view name, std::string& error);

  /// Builds and wakes a template instance at a world position and rotation; nullptr after one
  /// error line when the template is broken.
  GameObject* Instantiate(Scene& scene, const Prefab& prefab, const Vec3& position,
                          const Quat& rotation, Transform* parent);

  /// Asset names come from data files and the command line; they stay inside their folder.
  static bool IsSafeName(std::string_view name);

 private:
  Engine& m_engine;
  std::filesystem::path m_root;
  std::map<std::string, std::function<void(Scene&)>, std::less<>> m_codeScenes;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> m_prefabs;
  std::map<std::type_index, std::function<Asset*(std::string_view, std::string&)>> m_kinds;
};

}  // namespace rb
