/*
 * Finds assets by name: scenes and templates come from code registrations first, then from JSON
 * files under the root folder. A template is kept in m_prefabs once read, while a scene is built
 * anew on each call. Fields reach assets through Resolve, which picks a loader from m_kinds by C++
 * type; the constructor adds the loader for Prefab.
 */
#include "platform/scene/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/json/JsonFile.h"
#include "platform/scene/SceneBuilder.h"

namespace rb {

Assets::Assets(Engine& engine, std::filesystem::path root)
    : m_engine(engine), m_root(std::move(root)) {
  // The loader captures this, so the Assets object must stay at one address while m_kinds is in
  // use.
  RegisterKind<Prefab>([this](std::string_view name, std::string& error) {
    return const_cast<Prefab*>(GetPrefab(name, error));
  });
}

Asset* Assets::Resolve(const std::type_info& type, std::string_view name, std::string& error) {
  // The match is on the exact type: a loader registered for a base class is not found through a
  // derived one.
  auto it = m_kinds.find(std::type_index(type));
  if (it == m_kinds.end()) {
    error = "no module loads assets of this kind";
    return nullptr;
  }
  return it->second(name, error);
}

GameObject* Assets::Instantiate(Scene& scene, const Prefab& prefab, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  return SceneBuilder::Instantiate(scene, prefab, position, rotation, parent);
}

bool Assets::IsSafeName(std::string_view name) {
  // The name becomes part of a file path, so separators fail the character test and ".." fails
  // anywhere: "level 1.v2" passes, "a/b" and "a..b" do not.
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == ' ' || c == '.';
  }) && name.find("..") == std::string_view::npos;
}

void Assets::RegisterScene(std::string name, std::function<void(Scene&)> build) {
  m_codeScenes[std::move(name)] = std::move(build);
}

std::unique_ptr<Scene> Assets::BuildScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(m_engine, name);
  // Scenes made in code are looked up before the name check, so their names need not be usable as
  // file names.
  if (auto it = m_codeScenes.find(name); it != m_codeScenes.end()) {
    it->second(*scene);
    return scene;
  }
  if (!IsSafeName(name)) {
    m_engine.log().Error("Scene \"" + name + "\" cannot be loaded: not a scene name");
    return nullptr;
  }
  std::string error;
  auto doc = ReadJsonFile(m_root / "scenes" / (name + ".json"), error);
  if (!doc || !SceneBuilder::BuildScene(*scene, *doc, (m_root / "scenes" / (name + ".json")).string(), error)) {
    m_engine.log().Error("Scene \"" + name + "\" cannot be loaded: " + error);
    return nullptr;
  }
  return scene;
}

namespace {
std::vector<std::string> JsonFileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error_code form, a folder that cannot be opened gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::vector<std::string> Assets::SceneFileNames() const { return JsonFileNames(m_root / "scenes"); }
std::vector<std::string> Assets::PrefabFileNames() const { return JsonFileNames(m_root / "prefabs"); }

const Prefab* Assets::GetPrefab(std::string_view name, std::string& error) {
  if (auto it = m_prefabs.find(name); it != m_prefabs.end()) return it->second.get();
  if (!IsSafeName(name)) {
    error = "\"" + std::string(name) + "\" is not a template name";
    return nullptr;
  }
  auto file = m_root / "prefabs" / (std::string(name) + ".json");
  auto doc = ReadJsonFile(file, error);
  if (!doc) {
    error = "template \"" + std::string(name) + "\": " + error;
    return nullptr;
  }
  // The entry is made only after a good read, so a failed name is read again on the next call.
  auto& slot = m_prefabs[std::string(name)];
  slot = std::make_unique<Prefab>(std::string(name), file.string(), std::move(*doc));
  return slot.get();
}

const Prefab& Assets::RegisterPrefab(std::string name, nlohmann::json document) {
  auto& slot = m_prefabs[name];
  // Replacing an entry destroys the earlier Prefab, so pointers to it must not be kept past this
  // call.
  slot = std::make_unique<Prefab>(name, "template " + name, std::move(document));
  return *slot;
}

}  // namespace rb
