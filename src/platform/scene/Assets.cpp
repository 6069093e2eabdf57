#include "platform/scene/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneBuilder.h"

namespace rb {

Assets::Assets(Engine& engine, std::filesystem::path root)
    : m_engine(engine), m_root(std::move(root)) {}

bool Assets::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == ' ' || c == '.';
  }) && name.find("..") == std::string_view::npos;
}

std::optional<nlohmann::json> Assets::ReadJson(const std::filesystem::path& file,
                                               std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can go to.
    std::size_t upTo = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < upTo; ++i) {
      if (text[i] == '\n') {
        line++;
        column = 1;
      } else {
        column++;
      }
    }
    std::string what = e.what();
    if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
    error = file.string() + ": line " + std::to_string(line) + ", column " +
            std::to_string(column) + ": " + what;
    return std::nullopt;
  }
}

void Assets::RegisterScene(std::string name, std::function<void(Scene&)> build) {
  m_codeScenes[std::move(name)] = std::move(build);
}

std::unique_ptr<Scene> Assets::BuildScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(m_engine, name);
  if (auto it = m_codeScenes.find(name); it != m_codeScenes.end()) {
    it->second(*scene);
    return scene;
  }
  if (!IsSafeName(name)) {
    m_engine.log().Error("Scene \"" + name + "\" cannot be loaded: not a scene name");
    return nullptr;
  }
  std::string error;
  auto doc = ReadJson(m_root / "scenes" / (name + ".json"), error);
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
  auto doc = ReadJson(file, error);
  if (!doc) {
    error = "template \"" + std::string(name) + "\": " + error;
    return nullptr;
  }
  auto& slot = m_prefabs[std::string(name)];
  slot = std::make_unique<Prefab>(std::string(name), file.string(), std::move(*doc));
  return slot.get();
}

const Prefab& Assets::RegisterPrefab(std::string name, nlohmann::json document) {
  auto& slot = m_prefabs[name];
  slot = std::make_unique<Prefab>(name, "template " + name, std::move(document));
  return *slot;
}

}  // namespace rb
