#include "app/App.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "app/ScenarioScript.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/Scene.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "state/GameNames.h"

namespace rb {

namespace {

constexpr const char* kFirstScene = scenes::kSplash;
constexpr const char* kSampleScene = "Sample";

int CheckAssets(Engine& engine, std::ostream& out) {
  int scenes = 0, templates = 0, controllers = 0;
  for (const std::string& name : engine.animation().ControllerFileNames()) {
    if (!engine.animation().Controller(name)) return 1;  // the loader logged why
    controllers++;
  }
  for (const std::string& name : engine.assets().PrefabFileNames()) {
    std::string error;
    const Prefab* prefab = engine.assets().GetPrefab(name, error);
    Scene scratch(engine, "check");
    if (!prefab || !SceneBuilder::CheckTemplate(scratch, *prefab, error)) {
      engine.log().Error("Template \"" + name + "\" is broken: " + error);
      return 1;
    }
    templates++;
  }
  for (const std::string& name : engine.assets().SceneFileNames()) {
    if (!engine.assets().BuildScene(name)) return 1;  // the builder logged why
    scenes++;
  }
  out << "checked " << scenes << " scenes, " << templates << " templates and " << controllers
      << " animator controllers\n";
  return 0;
}

std::string StartScene(Engine& engine, const AppOptions& options) {
  if (!options.scene.empty()) return options.scene;
  for (const std::string& name : engine.assets().SceneFileNames())
    if (name == kFirstScene) return kFirstScene;
  return kSampleScene;
}

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<ScenarioScript> script;
  if (!options.script.empty()) {
    std::string error;
    script = ScenarioScript::Load(options.script.string(), error);
    if (!script) {
      err << error << "\n";
      return 2;
    }
  }

  CaptureSink capture;
  EngineOptions eo;
  if (!options.assetsDir.empty()) eo.assetsDir = options.assetsDir;
  eo.dataDir = options.dataDir;
  eo.seed = options.seed;
  eo.consoleLog = true;
  eo.settings = options.settings;
  eo.sinks.push_back(&capture);
  StandardEngine engine(eo);
  RegisterGameComponents(engine.components());

  if (options.checkAssets) return CheckAssets(engine, out);

  if (!engine.LoadSceneNow(StartScene(engine, options))) return 1;

  int code = 0;
  if (script) {
    code = script->Run(engine, capture, out, err);
  } else if (options.frames) {
    for (long long i = 0; i < *options.frames && !engine.QuitRequested(); ++i) engine.Step();
  } else if (options.headless) {
    while (!engine.QuitRequested()) engine.Step();
  } else {
    // No window front end in this build: run the same loop paced to the clock, so a person
    // can follow the log as the game would unfold.
    engine.log().Info("No window front end in this build: running headless in real time");
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine.options().frameDelta));
    while (!engine.QuitRequested()) {
      engine.Step();
      next += frame;
      std::this_thread::sleep_until(next);
    }
  }
  if (options.dumpKeys) PrintKeys(engine, out);
  return code;
}

}  // namespace rb
