#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace rb {

class Scene;
class Routines;
class ComponentRegistry;
class Assets;
class SceneSettingsSchema;
// Services of the engine modules, installed by them (see platform/engine/StandardEngine.h).
class SettingsStore;
class Http;
class AdNetworks;
class TouchControls;
class Audio;
class AppServices;
class Config;
class Physics;
class Animation;
class Navigation;

/// Wall-clock seconds the last frame spent in its main phases, for a frame-time overlay.
struct FrameTimings {
  double frame = 0;    // the whole Step
  double physics = 0;  // every fixed step: FixedUpdate and the physics world
  double agents = 0;   // AfterRoutines: navigation moves its agents
  double draw = 0;     // the Draw point: the front end's drawing
};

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

/// The engine core: the object model, the frame loop, the scene and template files, and the
/// services that engine modules install into it. The core knows the modules' services by name
/// only (the accessors below); each module adds its own when it is installed. Everything runs
/// on the thread that calls Step.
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
  /// The component types scene files may name; each module registers its own.
  ComponentRegistry& components() { return *m_components; }
  /// Scene and template files, and the resolvers of every asset kind fields may name.
  Assets& assets() { return *m_assets; }
  /// The scene settings modules declare (their names, types and ranges).
  SceneSettingsSchema& sceneSettings() { return *m_sceneSettings; }
  Scene& scene() { return *m_scene; }

  // Module services; reaching one that is not installed is a programming error (aborts).
  SettingsStore& settings() { return Get<SettingsStore>(); }
  Http& http() { return Get<Http>(); }
  /// The two advertising networks and the screen they draw on; sandbox ones unless replaced.
  AdNetworks& ads() { return Get<AdNetworks>(); }
  TouchControls& input() { return Get<TouchControls>(); }
  Audio& audio() { return Get<Audio>(); }
  AppServices& app() { return Get<AppServices>(); }
  Config& config() { return Get<Config>(); }
  Physics& physics() { return Get<Physics>(); }
  Animation& animation() { return Get<Animation>(); }
  /// The navmesh, path queries and the agent crowd.
  Navigation& navigation() { return Get<Navigation>(); }

  /// Installs a service under type `T`, owned by the engine until it is destroyed (services go
  /// in the reverse order of installation, after the scene). When `T` is an EngineSystem it
  /// joins the frame loop too. One service per type.
  template <class T>
  T& Install(std::unique_ptr<T> service) {
    T* raw = service.release();
    EngineSystem* system = nullptr;
    if constexpr (std::is_base_of_v<EngineSystem, T>) system = raw;
    AddSlot(Slot{Key<T>(), raw, [](void* p) { delete static_cast<T*>(p); }, system});
    return *raw;
  }
  /// Puts `service` in the place of the installed `T` (the desktop front end's URL opener);
  /// the old one is destroyed at once.
  template <class T>
  void Replace(std::unique_ptr<T> service) {
    ReplaceSlot(Key<T>(), service.release());
  }
  /// The installed service of type `T`, or nullptr.
  template <class T>
  T* Find() const {
    return static_cast<T*>(FindSlot(Key<T>()));
  }
  template <class T>
  T& Get() const {
    void* p = FindSlot(Key<T>());
    if (!p) MissingService();
    return *static_cast<T*>(p);
  }
  /// Adds a frame-loop module that is no service (a front end's pump or draw pass); systems
  /// run in the order they were added.
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);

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

  /// Where the last frame's time went.
  const FrameTimings& LastFrameTimings() const { return m_timings; }

  /// The game asked to quit; the run loop ends after the frame.
  void Quit() { m_quitRequested = true; }
  bool QuitRequested() const { return m_quitRequested; }

 private:
  struct Slot {
    const void* key;
    void* service;  // null for a system that is no service
    void (*destroy)(void*);
    EngineSystem* system;
  };
  // One address per service type, valid for incomplete types (the core never sees them).
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  void AddSlot(Slot slot);
  void ReplaceSlot(const void* key, void* service);
  void* FindSlot(const void* key) const;
  [[noreturn]] static void MissingService();

  template <class Hook>
  void ForEachSystem(Hook&& hook) {
    for (EngineSystem* s : m_systems) hook(*s);
  }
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
  std::unique_ptr<Routines> m_routines;
  std::unique_ptr<ComponentRegistry> m_components;
  std::unique_ptr<SceneSettingsSchema> m_sceneSettings;
  std::unique_ptr<Assets> m_assets;
  std::vector<Slot> m_slots;             // installation order
  std::vector<EngineSystem*> m_systems;  // frame-loop order
  std::unique_ptr<Scene> m_scene;
  std::string m_pendingScene;
  int m_sceneLoads = 0;
  bool m_quitRequested = false;
  FrameTimings m_timings;
};

}  // namespace rb
