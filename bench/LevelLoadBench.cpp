#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/engine/StandardEngine.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb {
namespace {

// A level laid out as the shipped ones are (player and camera first, then the enemies, the hub
// last) with N enemies on a grid: every enemy's scene start and start look up the hub, the
// player and the camera, so a lookup that searches the scene each time grows as N squared.
nlohmann::json CrowdLevel(int enemies) {
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Ground"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {80, 1, 80}}}}}});
  objects.push_back({{"prefab", "Player"}, {"position", {0, 0, 30}}});
  objects.push_back({{"prefab", "FreeLookCameraRig"}, {"position", {0, 0, 30}}});
  nlohmann::json crowd = {{"name", "Enemies"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < enemies; ++i) {
    const double x = -36.0 + (i % 37) * 2.0;
    const double z = -36.0 + ((i / 37) % 30) * 2.0;
    crowd["children"].push_back(
        {{"prefab", "Enemy"}, {"name", "E" + std::to_string(i)}, {"position", {x, 0, z}}});
  }
  objects.push_back(crowd);
  objects.push_back({{"prefab", "LevelCanvas"}});
  return {{"settings", {{"agentRadius", 0.4}, {"agentHeight", 1.8}}}, {"objects", objects}};
}

// Loading the level and its first frame (every scene start and start), N enemies.
void BM_LoadLevelWithEnemies(benchmark::State& state) {
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SettingsStore& s = engine.settings();
  s.SetInt(keys::kFirst, 1);
  s.SetFloat(keys::kMaxPlayerHP, 150);
  s.SetFloat(keys::kMaxPlayerStamina, 150);
  const nlohmann::json level = CrowdLevel(static_cast<int>(state.range(0)));
  std::string error;
  engine.assets().RegisterScene("Crowd", [&](Scene& scene) {
    if (error.empty()) SceneBuilder::BuildScene(scene, level, "crowd.json", error);
  });
  engine.assets().RegisterScene("Empty", [](Scene&) {});
  for (auto _ : state) {
    engine.LoadSceneNow("Crowd");
    engine.Step();
    state.PauseTiming();
    engine.LoadSceneNow("Empty");
    state.ResumeTiming();
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.SetLabel(std::to_string(state.range(0)) + " enemies");
}
BENCHMARK(BM_LoadLevelWithEnemies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
