/*
 * Looks up models, materials and textures by name, reading a file the first time a name is asked
 * for and answering from memory afterwards. The three Find methods share one template, which keeps
 * a map of loaded assets and a map of failures per kind, and each passes it a lambda that checks
 * the name and then loads. Loading a material leads back into FindTexture, so materials naming the
 * same texture share it. Register puts assets made in code into the same maps.
 */
#include "platform/render/RenderAssets.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/scene/Assets.h"

namespace rb {

namespace {

// A missing folder gives an empty list, because the error_code constructor then yields an end
// iterator. Sorting is needed since directory order is unspecified.
std::vector<std::string> FileNames(const std::filesystem::path& dir, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == extension)
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Texture names may sit in sub-folders ("walls/bricks.png"), but never climb out.
bool IsSafeTextureName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  // Checks the name part by part. "walls/bricks.png" gives "walls" (0 to 5), then "bricks.png" (6
  // to 16), and start 17 ends the loop. Using <= means that a trailing slash still has its empty
  // last part checked.
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (!Assets::IsSafeName(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// Looks `name` up in `library`, loading it with `load` the first time; a failure is logged
// once and remembered.
template <class T, class LoadFn>
const T* Find(auto& library, Log& log, std::string_view name, std::string& error, LoadFn&& load) {
  if (auto it = library.loaded.find(name); it != library.loaded.end()) return it->second.get();
  if (auto it = library.failed.find(name); it != library.failed.end()) {
    error = it->second;
    return nullptr;
  }
  std::unique_ptr<T> asset = load(error);
  if (!asset) {
    // Relies on `load` having filled `error` whenever it returns null, since that text is both
    // logged and replayed to later callers.
    log.Error(error);
    library.failed.emplace(std::string(name), error);
    return nullptr;
  }
  return library.loaded.emplace(std::string(name), std::move(asset)).first->second.get();
}

}  // namespace

RenderAssets::RenderAssets(Log& log, std::filesystem::path assetsDir)
    : m_log(log),
      m_root(std::move(assetsDir)),
      m_default(std::make_unique<Material>("Default", Color{0.72f, 0.72f, 0.7f, 1}, 0.25f,
                                           Color{0, 0, 0, 1})) {}

// Defined here, where Model, Material and Texture are complete types, because the unique_ptr
// members cannot delete the types the header only forward-declares.
RenderAssets::~RenderAssets() = default;

const Model* RenderAssets::FindModel(std::string_view name, std::string& error) {
  return Find<Model>(m_models, m_log, name, error, [&](std::string& e) -> std::unique_ptr<Model> {
    // The check comes before the name is joined into a path. A refused name is remembered like a
    // failed load.
    if (!Assets::IsSafeName(name)) {
      e = "model name \"" + std::string(name) + "\" is not a plain file name";
      return nullptr;
    }
    return Model::Load(m_root / "models" / (std::string(name) + ".glb"), std::string(name), e);
  });
}

const Material* RenderAssets::FindMaterial(std::string_view name, std::string& error) {
  return Find<Material>(
      m_materials, m_log, name, error, [&](std::string& e) -> std::unique_ptr<Material> {
        if (!Assets::IsSafeName(name)) {
          e = "material name \"" + std::string(name) + "\" is not a plain file name";
          return nullptr;
        }
        Material::TextureFinder textures = [this](const std::string& t, std::string& te) {
          return FindTexture(t, te);
        };
        return Material::Load(m_root / "materials" / (std::string(name) + ".json"),
                              std::string(name), textures, e);
      });
}

const Texture* RenderAssets::FindTexture(std::string_view name, std::string& error) {
  return Find<Texture>(
      m_textures, m_log, name, error, [&](std::string& e) -> std::unique_ptr<Texture> {
        // Unlike model and material names, a texture name carries its own extension, so nothing is
        // appended to it.
        if (!IsSafeTextureName(name) || !std::string_view(name).ends_with(".png")) {
          e = "texture \"" + std::string(name) +
              "\" must be a .png file name under assets/textures/";
          return nullptr;
        }
        return Texture::LoadPng(m_root / "textures" / std::string(name), std::string(name), e);
      });
}

const Model& RenderAssets::Register(std::unique_ptr<Model> model) {
  // Copied, because the name is needed as the key and must not depend on the object being moved.
  // `model` must not be null.
  const std::string name = model->name();
  // Forgets an earlier failed load, so that a name is not listed as both failed and loaded.
  m_models.failed.erase(name);
  auto& slot = m_models.loaded[name];
  // An earlier model of that name stays alive: renderers and poses may still point at it.
  if (slot) m_replaced.push_back(std::move(slot));
  slot = std::move(model);
  return *slot;
}

const Material& RenderAssets::Register(std::unique_ptr<Material> material) {
  const std::string name = material->name();
  m_materials.failed.erase(name);
  auto& slot = m_materials.loaded[name];
  if (slot) m_replacedMaterials.push_back(std::move(slot));
  slot = std::move(material);
  return *slot;
}

std::vector<std::string> RenderAssets::ModelFileNames() const {
  return FileNames(m_root / "models", ".glb");
}

std::vector<std::string> RenderAssets::MaterialFileNames() const {
  return FileNames(m_root / "materials", ".json");
}

}  // namespace rb
