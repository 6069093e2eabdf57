/*
 * Carries one run of the program from its options to an exit code. RunApp loads the scenario
 * script, builds the engine with a capturing log sink and registers the component types; the check
 * and bake modes then return straight away. Otherwise it adds a window, an input recorder and a
 * bot as asked, loads the start scene and steps the engine until the script, the frame count, the
 * window or a quit request ends the run. The engine owns the recorder and the bot; RunApp keeps
 * plain pointers to them, which last as long as its local engine.
 */
#include "app/App.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/NavMeshBaking.h"
#include "app/ScenarioScript.h"
#include "bot/AutoplayBot.h"
#include "desktop/DesktopFrontEnd.h"
#include "desktop/input/InputRecorder.h"
#include "desktop/ui/UiPass.h"
#include "level/LevelCheck.h"
#include "level/LevelLookup.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/Scene.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/store/SettingsStore.h"
#include "state/FirstRun.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {

constexpr const char* kFirstScene = scenes::kSplash;
constexpr const char* kSampleScene = "Sample";

// Stops with 1 at the first broken controller, template or scene, but goes through all the levels
// before failing, so one run lists the problems of each. Levels come last because they are played,
// which makes sense only once their scenes are known to load.
int CheckAssets(Engine& engine, std::ostream& out) {
  int scenes = 0, templates = 0, controllers = 0;
  for (const std::string& name : engine.animation().ControllerFileNames()) {
    if (!engine.animation().Controller(name)) return 1;  // the loader logged why
    controllers++;
  }
  for (const std::string& name : engine.assets().PrefabFileNames()) {
    std::string error;
    const Prefab* prefab = engine.assets().GetPrefab(name, error);
    // A fresh scratch scene for each template, so that nothing one check leaves behind can affect
    // the next. The setting goes in before CheckTemplate gets the scene.
    Scene scratch(engine, "check");
    scratch.SetSetting(std::string(kTemplateOnlyScene), true);
    // The order of the `||` matters: a template that failed to load is null and must not be
    // dereferenced for CheckTemplate. `error` is filled by whichever of the two failed.
    if (!prefab || !SceneBuilder::CheckTemplate(scratch, *prefab, error)) {
      engine.log().Error("Template \"" + name + "\" is broken: " + error);
      return 1;
    }
    templates++;
  }
  const std::vector<std::string> sceneNames = engine.assets().SceneFileNames();
  for (const std::string& name : sceneNames) {
    if (!engine.assets().BuildScene(name)) return 1;  // the builder logged why
    scenes++;
  }
  // Levels are played, not only loaded: each one is woken and walked. An assets folder with
  // no level at all (a tool's, a test's) has none to check; one with some must have them all.
  const auto hasScene = [&](const std::string& name) {
    return std::find(sceneNames.begin(), sceneNames.end(), name) != sceneNames.end();
  };
  int levels = 0, levelProblems = 0;
  for (int level = 1; level <= kLevelCount; ++level)
    if (hasScene(scenes::LevelScene(level))) levels++;
  if (levels > 0) {
    for (int level = 1; level <= kLevelCount; ++level) {
      const std::string name = scenes::LevelScene(level);
      std::vector<std::string> problems;
      if (hasScene(name))
        problems = LevelCheck::Run(engine, level);
      else
        problems.push_back("Level \"" + name + "\": no scene file");
      for (const std::string& line : problems) engine.log().Error(line);
      // Two problems in one level and one in another make three log lines and a count of 3; the
      // exit code is 1 all the same.
      levelProblems += static_cast<int>(problems.size());
    }
    if (levelProblems > 0) return 1;
  }
  out << "checked " << scenes << " scenes, ";
  if (levels > 0) out << levels << " levels, ";
  out << templates << " templates and " << controllers << " animator controllers\n";
  return 0;
}

// A scene named by the user is returned untested; if it does not exist, LoadSceneNow fails in
// RunApp and the exit code is 1. Without a name the splash scene is taken when the assets folder
// has it, else the sample.
std::string StartScene(Engine& engine, const AppOptions& options) {
  if (!options.scene.empty()) return options.scene;
  for (const std::string& name : engine.assets().SceneFileNames())
    if (name == kFirstScene) return kFirstScene;
  return kSampleScene;
}

// A level started straight from the command line skips the menu, whose start writes the
// first-run values: on a store never initialised the player would start with no health, no
// stamina and a camera that cannot turn. The game's own road (splash, menu) is left alone.
void InitialiseStoreForDirectLevel(Engine& engine, const std::string& scene) {
  bool isLevel = false;
  for (int level = 1; level <= kLevelCount; ++level) isLevel |= scene == scenes::LevelScene(level);
  // InitialiseFirstRun writes to the store, so the level test must stand first in the `||`: for a
  // scene that is not a level the store is left untouched. When it returns false there is nothing
  // to log.
  if (!isLevel || !InitialiseFirstRun(engine.settings(), engine.audio())) return;
  engine.log().Info("Level " + scene +
                    " started directly on a fresh store: first-run settings written as the menu "
                    "would");
}

// Null means that the reason is already on `err` and the caller has only to return its exit code.
DesktopFrontEnd* OpenWindow(Engine& engine, const AppOptions& options, std::ostream& err) {
  DesktopOptions d;
  d.width = options.windowWidth;
  d.height = options.windowHeight;
  d.fullscreen = options.fullscreen;
  std::string why;
  DesktopFrontEnd* frontEnd = DesktopFrontEnd::Install(engine, d, why);
  if (!frontEnd)
    err << "cannot open the game window: " << why
        << "; run with --headless, or in a virtual display with xvfb-run -a\n";
  return frontEnd;
}

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // Loaded before the engine exists, so a typo in the script ends the run with 2 before a window
  // opens or a scene loads.
  std::optional<ScenarioScript> script;
  if (!options.script.empty()) {
    std::string error;
    script = ScenarioScript::Load(options.script.string(), error);
    if (!script) {
      err << error << "\n";
      return 2;
    }
  }

  // Must be declared before the engine: locals are destroyed in reverse order, and the engine
  // holds a pointer to this sink for as long as it lives.
  CaptureSink capture;
  EngineOptions eo;
  if (!options.assetsDir.empty()) eo.assetsDir = options.assetsDir;
  eo.dataDir = options.dataDir;
  eo.seed = options.seed;
  eo.consoleLog = true;
  eo.settings = options.settings;
  eo.sinks.push_back(&capture);
  StandardEngine engine(eo);
  // Has to come before the first scene or template is loaded, since those files refer to
  // components by their registered names.
  RegisterGameComponents(engine.components());

  // These modes need the engine but no window. If several are asked for, the first in this order
  // runs and the others do not.
  if (options.checkAssets) return CheckAssets(engine, out);
  if (options.bakeNavMesh) return BakeNavMeshes(engine, out);
  if (options.checkNavMesh) return CheckNavMeshes(engine, out);

  DesktopFrontEnd* frontEnd = nullptr;
  // The assignment is reached only without --headless, so further down a null `frontEnd` means a
  // headless run.
  if (!options.headless && !(frontEnd = OpenWindow(engine, options, err))) return 1;
  InputRecorder* recorder = nullptr;
  if (!options.record.empty()) {
    std::string error;
    std::unique_ptr<InputRecorder> made = InputRecorder::ToFile(engine, options.record, error);
    if (!made) {
      err << error << "\n";
      return 2;
    }
    // Taken before the move, after which `made` is empty. The listener set below keeps this
    // pointer too, to add actions made through the window's interface to the recording.
    recorder = made.get();
    engine.AddSystem(std::move(made));
    if (frontEnd && frontEnd->ui())
      frontEnd->ui()->input().SetStepListener(
          [recorder](const std::string& step) { recorder->NoteStep(step); });
  }

  AutoplayBot* bot = nullptr;
  if (options.autoplay) {
    AutoplayOptions ao;
    ao.seed = options.seed;
    // Headless, the bot has to end the run itself, because the last loop in this function waits
    // for a quit request.
    ao.quitWhenDone = !frontEnd;
    auto made = std::make_unique<AutoplayBot>(engine, ao, out);
    bot = made.get();
    engine.AddSystem(std::move(made));
  }

  const std::string startScene = StartScene(engine, options);
  // Must precede the load, so that the level's components wake on a store that already holds the
  // first-run values.
  if (!options.scene.empty()) InitialiseStoreForDirectLevel(engine, startScene);
  if (!engine.LoadSceneNow(startScene)) return 1;

  int code = 0;
  // A script or a frame count in the window steps as fast as frames draw: the screenshot at
  // its end shows the state it reached, however long the drawing took.
  if (frontEnd && (script || options.frames)) frontEnd->SetUnpaced();
  // The first case that applies drives the run: a script goes before a frame count, and a frame
  // count before the window's own pacing.
  if (script) {
    code = script->Run(engine, capture, out, err);
  } else if (options.frames) {
    // Zero frames step nothing. Headless, 600 frames are 10 s of game time at 1/60 s each.
    for (long long i = 0; i < *options.frames && !engine.QuitRequested(); ++i) engine.Step();
  } else if (frontEnd) {
    frontEnd->RunPaced();
  } else {
    while (!engine.QuitRequested()) engine.Step();
  }
  if (recorder) recorder->Finish();
  // An earlier failure keeps its code; the screenshot below follows the same rule.
  if (bot && code == 0) code = bot->ExitCode();
  if (frontEnd && !options.screenshot.empty()) {
    std::string error;
    if (!frontEnd->WriteScreenshot(options.screenshot, error)) {
      err << error << "\n";
      if (code == 0) code = 1;
    }
  }
  if (options.dumpKeys) PrintKeys(engine, out);
  return code;
}

}  // namespace rb
