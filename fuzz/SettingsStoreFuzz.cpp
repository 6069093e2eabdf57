// The settings store opened on any bytes (a damaged or foreign settings.db): it opens, on the
// file or on a fresh store after one error line, and reads and writes still work.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rb::fuzz::ScratchDir dir;
  dir.Empty();  // earlier inputs, their journals and the copies moved aside
  const auto file = dir.Write("settings.db", rb::fuzz::Text(data, size));
  rb::Log log;
  rb::CaptureSink lines;
  log.AddSink(&lines);
  {
    auto store = rb::SettingsStore::Open(file, log);
    if (!store) rb::fuzz::Broken("Open returned nothing", "");
    for (const auto& entry : store->Entries()) (void)entry;
    store->SetInt("AllMoney", store->GetInt("AllMoney") + 1);
    store->SetFloat("MusicVolume", 0.5f);
    if (store->GetFloat("MusicVolume") != 0.5f) rb::fuzz::Broken("a write did not read back", "");
  }
  for (const auto& line : lines.Lines()) rb::fuzz::RequireOneLine(line.text);
  log.RemoveSink(&lines);
  return 0;
}
