// Animator controllers: any bytes are parsed and validated; a controller that loads answers
// root velocity queries for every state.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/json/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto document = rb::ParseJsonText(rb::fuzz::Text(data, size), "Fuzz.json", error);
  if (!document) {
    rb::fuzz::RequireOneLine(error);
    return 0;
  }
  auto controller = rb::AnimatorController::FromJson(*document, "Fuzz", "Fuzz.json", error);
  if (!controller) {
    rb::fuzz::RequireOneLine(error);
    return 0;
  }
  const std::vector<float> values(controller->parameters().size(), 1.0f);
  for (std::size_t s = 0; s < controller->states().size(); ++s)
    controller->RootVelocityOf(static_cast<int>(s), values);
  return 0;
}
