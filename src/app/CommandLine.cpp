#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/AppOptions.h"

namespace rb {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rescue-brawl";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "rescue-brawl";
  return std::filesystem::current_path() / "rescue-brawl-data";
}

std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App app{"Rescue Brawl"};
  std::string dataDir, assetsDir, script;
  std::vector<std::string> settings;
  long long frames = -1;
  app.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--data-dir", dataDir, "Folder of the saved settings and the log");
  app.add_option("--assets", assetsDir, "Folder of the game's scenes and data");
  app.add_option("--seed", o.seed, "Seed of the random draws");
  app.add_option("--script", script, "Scenario script to run (headless)");
  app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(0LL, 1000000000000LL));
  app.add_option("--setting", settings, "Override a build-time setting: NAME=VALUE");
  app.add_flag("--dump-keys", o.dumpKeys, "Print every saved key at exit");
  app.add_flag("--check-assets", o.checkAssets, "Load every scene and template, then exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are answers, not errors; anything else is a bad command line.
    int cliCode = app.exit(e);
    exitCode = cliCode == 0 ? 0 : 2;
    return std::nullopt;
  }
  for (const std::string& s : settings) {
    auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "--setting takes NAME=VALUE, not \"" << s << "\"\n";
      exitCode = 2;
      return std::nullopt;
    }
    o.settings[s.substr(0, eq)] = s.substr(eq + 1);
  }
  if (frames >= 0) o.frames = frames;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  if (!assetsDir.empty()) o.assetsDir = assetsDir;
  o.script = script;
  exitCode = 0;
  return o;
}

}  // namespace rb
