#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Prefab.h"

namespace rb {

class Engine;
class Scene;

/// Scene and template files under the assets folder, read on demand and kept once read.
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

  /// Reads a JSON file; nullopt with `error` naming the file, line and column on failure.
  static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file,
                                                std::string& error);
  /// Asset names come from data files and the command line; they stay inside their folder.
  static bool IsSafeName(std::string_view name);

 private:
  Engine& m_engine;
  std::filesystem::path m_root;
  std::map<std::string, std::function<void(Scene&)>, std::less<>> m_codeScenes;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> m_prefabs;
};

}  // namespace rb
