#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace rb {

/// What the command line asked for.
struct AppOptions {
  bool headless = false;
  std::string scene;  // empty: the first scene of the game
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::uint64_t seed = 0;
  std::filesystem::path script;
  std::optional<long long> frames;
  std::map<std::string, std::string> settings;
  bool dumpKeys = false;
  bool checkAssets = false;
  /// Write (or check) every level's baked navmesh under assets/navmesh, then exit.
  bool bakeNavMesh = false;
  bool checkNavMesh = false;
  /// Window size in screen units (`--window WxH`) and `--fullscreen`.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  /// Where to write the window as PNG after the run's last frame; empty: no screenshot.
  std::filesystem::path screenshot;
  /// Where to write the session's input as a scenario script; empty: not recorded.
  std::filesystem::path record;
  /// `--autoplay`: the bot plays (the whole road from the splash, or the one level started).
  bool autoplay = false;
};

/// Parses argv. Returns nullopt after printing help or an error; `exitCode` says which.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

/// Where saved settings live when no --data-dir is given: $XDG_DATA_HOME/rescue-brawl, or
/// ~/.local/share/rescue-brawl.
std::filesystem::path DefaultDataDir();

}  // namespace rb
