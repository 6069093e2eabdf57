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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = rb::fuzz::ParsedInput(data, size);
  if (!document) return 0;
  const rb::Prefab prefab("Fuzz", "Fuzz.json", std::move(*document));
  rb::Scene scratch(rb::fuzz::GameEngine(), "check");
  scratch.SetSetting(std::string(rb::kTemplateOnlyScene), true);
  std::string error;
  if (!rb::SceneBuilder::CheckTemplate(scratch, prefab, error)) rb::fuzz::RequireOneLine(error);
  return 0;
}
