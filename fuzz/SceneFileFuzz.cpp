// Scene files: any bytes are parsed and built (dormant, as a scene load builds them before
// anything wakes) against the shipped templates, models and the game's components.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameEngine.h"
#include "platform/core/Scene.h"
#include "platform/json/JsonFile.h"
#include "platform/scene/SceneBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = rb::fuzz::ParsedInput(data, size);
  if (!document) return 0;
  rb::Scene scene(rb::fuzz::GameEngine(), "Fuzz");
  std::string error;
  if (!rb::SceneBuilder::BuildScene(scene, *document, "Fuzz.json", error))
    rb::fuzz::RequireOneLine(error);
  return 0;
}
