// The engine the scene and template targets build into: the standard modules, the game's
// components, and every shipped scene built once up front, so the models, clips and templates
// they name are read before the first input (reading them is not the input's doing and, under
// the sanitizers, takes longer than an input may). Each target that includes it gets that
// reading as its libFuzzer initialisation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/engine/StandardEngine.h"
#include "platform/json/JsonFile.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"

namespace rb::fuzz {

inline StandardEngine& GameEngine() {
  static StandardEngine* engine = [] {
    auto* e = new StandardEngine();  // lives for the process: inputs share its caches
    RegisterGameComponents(e->components());
    for (const std::string& name : e->assets().SceneFileNames()) {
      const std::string file = (e->assets().root() / "scenes" / (name + ".json")).string();
      std::string error;
      if (auto doc = ReadJsonFile(file, error)) {
        Scene scene(*e, name);
        SceneBuilder::BuildScene(scene, *doc, file, error);
      }
    }
    return e;
  }();
  return *engine;
}

/// The input as a JSON document named "Fuzz.json"; nullopt once its refusal has been checked
/// to be one line, as every loader's must be.
inline std::optional<nlohmann::json> ParsedInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto document = ParseJsonText(Text(data, size), "Fuzz.json", error);
  if (!document) RequireOneLine(error);
  return document;
}

}  // namespace rb::fuzz

// Reading the shipped assets is set-up, not an input's run: it is kept out of the time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rb::fuzz::GameEngine();
  return 0;
}
