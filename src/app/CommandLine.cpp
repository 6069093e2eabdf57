/*
 * Turns argv into an AppOptions. The CLI library writes flags and simple values straight into the
 * result and the rest into locals, which are converted and tested against each other after
 * parsing. The first problem goes to stderr and gives nullopt with exit code 2; a request for help
 * gives nullopt with 0. The default data folder is worked out here as well, from the environment.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "app/AppOptions.h"
#include "state/GameNames.h"

namespace rb {

// A relative XDG_DATA_HOME is passed over, since the XDG standard accepts only absolute paths
// there, and an empty variable counts as unset.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "rescue-brawl";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "rescue-brawl";
  // With neither variable usable the data goes into a folder of the working directory, so it then
  // depends on where the program is started.
  return std::filesystem::current_path() / "rescue-brawl-data";
}

namespace {

constexpr int kMaxWindowSide = 16384;

// "WxH" in screen units, each side 1 .. kMaxWindowSide.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Five digits at most keep std::stoi from overflowing, and the leading 1-9 refuses 0. 99999x1
  // still matches here and is turned down by the bound at the end.
  static const std::regex kSize("([1-9][0-9]{0,4})[xX]([1-9][0-9]{0,4})");
  std::smatch m;
  if (!std::regex_match(text, m, kSize)) return false;
  width = std::stoi(m[1].str());
  height = std::stoi(m[2].str());
  // Width and height are already overwritten when this returns false, so the caller must drop
  // them, as ParseCommandLine does by returning nullopt.
  return width <= kMaxWindowSide && height <= kMaxWindowSide;
}

}  // namespace

std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App app{"Rescue Brawl"};
  std::string dataDir, assetsDir, script, windowSize, screenshot, record;
  std::vector<std::string> settings;
  // -1 stands for "not given". The range on --frames starts at 0, so a user cannot type it, and
  // --frames 0 remains a real request.
  long long frames = -1;
  app.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--data-dir", dataDir, "Folder of the saved settings and the log");
  app.add_option("--assets", assetsDir, "Folder of the game's scenes and data");
  app.add_option("--seed", o.seed, "Seed of the random draws");
  app.add_option("--script", script, "Scenario script to run");
  app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(0LL, 1000000000000LL));
  app.add_option("--setting", settings, "Override a build-time setting: NAME=VALUE");
  app.add_flag("--dump-keys", o.dumpKeys, "Print every saved key at exit");
  app.add_flag("--check-assets", o.checkAssets, "Load every scene and template, then exit");
  app.add_flag("--bake-navmesh", o.bakeNavMesh, "Bake every level's navmesh into the assets");
  app.add_flag("--check-navmesh", o.checkNavMesh, "Exit 1 when a level's baked navmesh is stale");
  app.add_option("--window", windowSize, "Window size in screen units, WxH (default 1280x720)");
  app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
  app.add_option("--screenshot", screenshot,
                 "After the last frame (--frames or the script's end), write the window as PNG");
  app.add_option("--record", record, "Write the session's input as a scenario script");
  app.add_flag("--autoplay", o.autoplay, "Let the bot play (headless it exits when done)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are answers, not errors; anything else is a bad command line.
    int cliCode = app.exit(e);
    // app.exit has printed the help text or the error by now; its own error codes are folded into
    // this program's 2.
    exitCode = cliCode == 0 ? 0 : 2;
    return std::nullopt;
  }
  for (const std::string& s : settings) {
    auto eq = s.find('=');
    // An empty name, as in "=5", is refused; an empty value, as in "NAME=", is accepted.
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "--setting takes NAME=VALUE, not \"" << s << "\"\n";
      exitCode = 2;
      return std::nullopt;
    }
    const std::string name = s.substr(0, eq);
    if (std::find(settings::kAll.begin(), settings::kAll.end(), name) == settings::kAll.end()) {
      // A misspelt name would otherwise fall back to the shipped value without a word.
      std::cerr << "--setting: unknown setting \"" << name << "\"; known settings:";
      for (std::string_view known : settings::kAll) std::cerr << ' ' << known;
      std::cerr << "\n";
      exitCode = 2;
      return std::nullopt;
    }
    // Split at the first '=', so "A=b=c" would give the value "b=c". When a name is repeated, the
    // last value stays.
    o.settings[name] = s.substr(eq + 1);
  }
  if (!windowSize.empty() && !ParseWindowSize(windowSize, o.windowWidth, o.windowHeight)) {
    std::cerr << "--window takes WxH, each side 1 to " << kMaxWindowSide << ", not \"" << windowSize
              << "\"\n";
    exitCode = 2;
    return std::nullopt;
  }
  // Conflicts between options are tested after the whole line is parsed, so the order in which
  // they were typed does not matter.
  if (!screenshot.empty() && o.headless) {
    std::cerr << "--screenshot needs the window: it cannot be used with --headless\n";
    exitCode = 2;
    return std::nullopt;
  }
  if (o.autoplay && !script.empty()) {
    std::cerr << "--autoplay and --script both drive the game: use one of them\n";
    exitCode = 2;
    return std::nullopt;
  }
  o.screenshot = screenshot;
  o.record = record;
  if (frames >= 0) o.frames = frames;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  // Left empty when not given; RunApp then keeps the engine's own default folder.
  if (!assetsDir.empty()) o.assetsDir = assetsDir;
  o.script = script;
  exitCode = 0;
  return o;
}

}  // namespace rb
