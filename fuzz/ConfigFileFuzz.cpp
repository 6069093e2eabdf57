// Build-time settings (config/game.json): any bytes give a config, and at most one error line.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/Config.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so one folder serves the whole run and each input overwrites the same game.json.
  static const rb::fuzz::ScratchDir dir;
  const auto file = dir.Write("game.json", rb::fuzz::Text(data, size));
  rb::Log log;
  rb::CaptureSink lines;
  log.AddSink(&lines);
  // The sink is attached before this line, so lines logged while loading are captured.
  const rb::Config config(file, {}, log);
  for (const auto& [name, value] : config.Values()) {
    // Results are dropped: each value only has to survive being read as every type.
    config.GetInt(name);
    config.GetFloat(name);
    config.GetBool(name);
  }
  if (lines.Lines().size() > 1) rb::fuzz::Broken("more than one error line", lines.Lines()[1].text);
  if (!lines.Lines().empty()) rb::fuzz::RequireOneLine(lines.Lines()[0].text);
  log.RemoveSink(&lines);
  return 0;
}
