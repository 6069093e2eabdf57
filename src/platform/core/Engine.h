#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace rb {

class Scene;
class EngineSystem;
class Routines;
class SettingsStore;
class Http;
class AdNetworks;
class TouchControls;
class Audio;
class AppServices;
class Config;
class ComponentRegistry;
class Assets;
class Physics;
class Animation;
class Navigation;

/// How an engine is set up. Tests build one per case with the defaults.
struct EngineOptions {
  /// Scenes, prefabs, sounds and configuration.
  std::filesystem::path assetsDir = RB_DEFAULT_ASSETS_DIR;
  /// Saved settings and the log file; empty: an in-memory store and no log file.
  std::filesystem::path dataDir;
  std::uint64_t seed = 0;
  /// Seconds each headless frame advances.
  double frameDelta = 1.0 / 60.0;
  /// Print the log to standard output.
  bool consoleLog = false;
  /// Overrides of build-time settings (assets/config/game.json), by name.
  std::map<std::string, std::string> settings;
  /// Extra log sinks (not owned), attached before the engine logs anything.
  std::vector<LogSink*> sinks;
};

/// The engine: services, the current scene and the frame loop. Everything runs on the
/// thread that calls Step.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return m_options; }
  Log& log() { return m_log; }
  Time& time() { return m_time; }
  Random& random() { return m_random; }
  ObjectRegistry& objects() { return m_objects; }
  Routines& routines() { return *m_routines; }
  SettingsStore& settings() { return *m_settings; }
  Http& http() { return *m_http; }
  /// The two advertising networks and the screen they draw on; sandbox ones unless replaced.
  AdNetworks& ads() { return *m_ads; }
  TouchControls& input() { return *m_input; }
  Audio& audio() { return *m_audio; }
  AppServices& app() { return *m_app; }
  Config& config() { return *m_config; }
  ComponentRegistry& components() { return *m_components; }
  Assets& assets() { return *m_assets; }
  Physics& physics() { return *m_physics; }
  Animation& animation() { return *m_animation; }
  /// The navmesh, path queries and the agent crowd.
  Navigation& navigation() { return *m_navigation; }
  Scene& scene() { return *m_scene; }

  /// Replaces the app services (the desktop front end opens real URLs and windows).
  void SetAppServices(std::unique_ptr<AppServices> app);
  /// Adds a frame-loop module; modules run in the order they were added.
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* GetSystem() const {
    for (const auto& s : m_systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Asks for a scene by name; it replaces the current one at the end of this frame. The
  /// last request of a frame wins.
  void LoadScene(std::string name);
  /// Loads a scene right away (before the first frame, or from tools); false with an error
  /// line when it cannot be built, and the current scene stays.
  bool LoadSceneNow(const std::string& name);
  const std::string& PendingScene() const { return m_pendingScene; }
  /// Number of scene loads carried out.
  int SceneLoads() const { return m_sceneLoads; }

  /// One frame of `realDelta` seconds (the configured frame delta by default).
  void Step();
  void Step(double realDelta);
  void RunFrames(int frames);
  /// Frames of the configured delta until `seconds` have passed on the frame clock.
  void RunSeconds(double seconds);

  /// The game asked to quit; the run loop ends after the frame.
  void Quit() { m_quitRequested = true; }
  bool QuitRequested() const { return m_quitRequested; }

 private:
  void CarryOutSceneLoad();
  void ReplaceScene(std::unique_ptr<Scene> next);

  EngineOptions m_options;
  // Declaration order is destruction order reversed: the scene goes first, while every
  // service its components may touch on the way out still exists.
  ObjectRegistry m_objects;
  Log m_log;
  std::unique_ptr<LogSink> m_consoleSink;
  std::unique_ptr<LogSink> m_fileSink;
  Time m_time;
  Random m_random;
  std::unique_ptr<Config> m_config;
  std::unique_ptr<Routines> m_routines;
  std::unique_ptr<SettingsStore> m_settings;
  std::unique_ptr<Http> m_http;
  std::unique_ptr<AdNetworks> m_ads;
  std::unique_ptr<TouchControls> m_input;
  std::unique_ptr<Audio> m_audio;
  std::unique_ptr<AppServices> m_app;
  std::unique_ptr<ComponentRegistry> m_components;
  std::unique_ptr<Assets> m_assets;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  Physics* m_physics = nullptr;
  Animation* m_animation = nullptr;  // one of m_systems
  Navigation* m_navigation = nullptr;
  std::unique_ptr<Scene> m_scene;
  std::string m_pendingScene;
  int m_sceneLoads = 0;
  bool m_quitRequested = false;
};

}  // namespace rb
