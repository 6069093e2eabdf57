#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class Log;
class Model;
class Material;
class Texture;

/// The render module's library: models (assets/models/<name>.glb), materials
/// (assets/materials/<name>.json) and textures (assets/textures/<file>.png), each loaded on
/// first use and kept for the engine's lifetime, so pointers stay valid across scene loads.
/// Owned by the engine (engine.Get<RenderAssets>()); main thread only. The renderer uploads
/// what it finds here once per pointer.
class RenderAssets {
 public:
  /// `assetsDir` is the engine's assets folder; load failures are logged once per name.
  RenderAssets(Log& log, std::filesystem::path assetsDir);
  ~RenderAssets();
  RenderAssets(const RenderAssets&) = delete;
  RenderAssets& operator=(const RenderAssets&) = delete;

  /// Model `name`; nullptr with `error` set to one line (file, what) when it is missing or
  /// broken. A failed name is not retried; the error is the same every time.
  const Model* FindModel(std::string_view name, std::string& error);
  /// Material `name`, likewise.
  const Material* FindMaterial(std::string_view name, std::string& error);
  /// Texture by file name under assets/textures/ ("bricks.png"), likewise.
  const Texture* FindTexture(std::string_view name, std::string& error);

  /// Adds a model or material made in code (tests, tools) under its own name; later lookups
  /// get it, while holders of an earlier one of that name keep theirs. Returns the kept one.
  const Model& Register(std::unique_ptr<Model> model);
  const Material& Register(std::unique_ptr<Material> material);

  /// What a primitive without a material draws in: light grey, fairly matte.
  const Material& DefaultMaterial() const { return *m_default; }

  /// Names of the model / material files (without extension), sorted; for asset checks.
  std::vector<std::string> ModelFileNames() const;
  std::vector<std::string> MaterialFileNames() const;

 private:
  template <class T>
  struct Library {
    std::map<std::string, std::unique_ptr<T>, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> failed;  // name -> error line
  };

  Log& m_log;
  std::filesystem::path m_root;
  Library<Model> m_models;
  Library<Material> m_materials;
  Library<Texture> m_textures;
  // Registered over an earlier one of the same name; kept so no pointer handed out dangles.
  std::vector<std::unique_ptr<Model>> m_replaced;
  std::vector<std::unique_ptr<Material>> m_replacedMaterials;
  std::unique_ptr<Material> m_default;
};

}  // namespace rb
