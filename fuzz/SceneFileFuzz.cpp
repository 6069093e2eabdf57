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

// Reading the shipped assets is set-up, not an input's run: it is kept out of the time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rb::fuzz::GameEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rb::StandardEngine* engine = &rb::fuzz::GameEngine();
  std::string error;
  auto document = rb::ParseJsonText(rb::fuzz::Text(data, size), "Fuzz.json", error);
  if (document) {
    rb::Scene scene(*engine, "Fuzz");
    if (rb::SceneBuilder::BuildScene(scene, *document, "Fuzz.json", error)) return 0;
  }
  rb::fuzz::RequireOneLine(error);
  return 0;
}
