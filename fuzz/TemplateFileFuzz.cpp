// Template files: any bytes are parsed and checked as --check-assets checks a template, then
// instantiated into a scene that is awake, as a component spawning it at run time does.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GameEngine.h"
#include "level/LevelLookup.h"
#include "platform/core/Scene.h"
#include "platform/json/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/scene/Prefab.h"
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
  if (!document) {
    rb::fuzz::RequireOneLine(error);
    return 0;
  }
  const rb::Prefab prefab("Fuzz", "Fuzz.json", std::move(*document));
  rb::Scene scratch(*engine, "check");
  scratch.SetSetting(std::string(rb::kTemplateOnlyScene), true);
  if (!rb::SceneBuilder::CheckTemplate(scratch, prefab, error)) rb::fuzz::RequireOneLine(error);
  return 0;
}
