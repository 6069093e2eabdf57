// The bindings file (assets/config/input.json, and the player's own in the data folder): any
// bytes give a table, and each error is one line.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "desktop/input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rb::fuzz::ScratchDir dir;
  const auto file = dir.Write("input.json", rb::fuzz::Text(data, size));
  std::vector<std::string> errors;
  const rb::InputBindings bindings = rb::InputBindings::Load(file, {}, errors);
  for (const std::string& e : errors) rb::fuzz::RequireOneLine(e);
  for (const auto& [key, action] : bindings.keys)
    if (action.axis && !(action.value >= -1 && action.value <= 1))
      rb::fuzz::Broken("axis value out of range", action.name);
  if (!(bindings.deadZone >= 0 && bindings.deadZone < 1)) rb::fuzz::Broken("dead zone", "");
  return 0;
}
