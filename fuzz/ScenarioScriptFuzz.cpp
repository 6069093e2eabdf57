// Scenario scripts, parsed only (no frame runs): any bytes give a script or one error line, and
// a script that parses keeps within the step bounds.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rb::ScenarioScript::StepTable steps = rb::ScenarioScript::BuiltInSteps();
  std::string error;
  auto script = rb::ScenarioScript::Parse(rb::fuzz::Text(data, size), "fuzz.scn", error, steps);
  if (!script) {
    rb::fuzz::RequireOneLine(error);
    return 0;
  }
  for (const auto& step : script->steps()) {
    if (step.verb == "frames" && !(std::stod(step.args.at(0)) <= 10'000'000))
      rb::fuzz::Broken("frames beyond the bound", step.source);
    if (step.verb == "wait" && !(std::stod(step.args.at(0)) <= 100'000))
      rb::fuzz::Broken("wait beyond the bound", step.source);
  }
  return 0;
}
