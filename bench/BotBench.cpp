#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "bot/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/engine/StandardEngine.h"
#include "support/RoadKit.h"
#include "support/StoreSeeding.h"
#include "support/TempDir.h"

namespace rb {
namespace {

// A store as the road leaves it before the last levels: the first run, the hammer bought and
// equipped.
void SeedRoadStore(Engine& engine) {
  test::SeedFirstRun(engine.settings());
  test::SeedHammerKit(engine.settings());
}

// One frame of level N (Arg) headless with the bot playing it: the game, the bot's reading of
// the scene and its planning together. A fixed 50 s of game time (3000 frames), which every
// level lasts, so each figure is of level frames only.
void BM_BotLevelFrame(benchmark::State& state) {
  const std::string level = std::to_string(state.range(0));
  test::TempDir temp;
  EngineOptions options;
  options.dataDir = temp.path() / "data";
  options.seed = 1;
  StandardEngine engine(options);
  RegisterGameComponents(engine.components());
  SeedRoadStore(engine);
  std::ostringstream lines;
  if (!engine.LoadSceneNow(level)) {
    state.SkipWithError(("no level " + level).c_str());
    return;
  }
  engine.AddSystem(
      std::make_unique<AutoplayBot>(engine, AutoplayOptions{.quitWhenDone = false}, lines));
  engine.RunFrames(30);
  const double gameStart = engine.time().GameTime();
  for (auto _ : state) engine.Step();
  state.counters["game_s"] = engine.time().GameTime() - gameStart;
  state.SetLabel("level " + level);
}
BENCHMARK(BM_BotLevelFrame)->DenseRange(1, 5)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
