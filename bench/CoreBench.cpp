#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Assets.h"

namespace rb {
namespace {

// The cheapest component that still takes part in every frame.
class Counter : public Component {
 public:
  std::uint64_t updates = 0;
  void Update() override { updates++; }
};

// Owns the routines of the routine benchmarks.
class Host : public Component {
 public:
  Routine EveryFrame() {
    for (;;) co_await NextFrame();
  }
  Routine EveryZeroSeconds() {
    for (;;) co_await Seconds(0);
  }
};

void BM_FrameWithComponents(benchmark::State& state) {
  StandardEngine engine;
  const auto n = static_cast<int>(state.range(0));
  std::vector<Counter*> counters;
  counters.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    counters.push_back(&engine.scene().CreateObject("Object").AddComponent<Counter>());
  engine.Step();  // Start runs once, and the unused hooks drop out of the loops
  for (auto _ : state) engine.Step();
  if (counters.front()->updates != static_cast<std::uint64_t>(state.iterations()) + 1)
    state.SkipWithError("a component missed an Update");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame that resumes `n` routines all waiting on the same kind of wait.
template <Routine (Host::*kBody)()>
void ResumeRoutines(benchmark::State& state) {
  StandardEngine engine;
  Host& host = engine.scene().CreateObject("Host").AddComponent<Host>();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) host.StartRoutine((host.*kBody)());
  engine.Step();
  if (engine.routines().Count() != static_cast<std::size_t>(n))
    state.SkipWithError("routines did not start");
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ResumeWaitingRoutines(benchmark::State& state) { ResumeRoutines<&Host::EveryFrame>(state); }
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutinesSeconds(benchmark::State& state) {
  ResumeRoutines<&Host::EveryZeroSeconds>(state);
}
BENCHMARK(BM_ResumeWaitingRoutinesSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A root with two children, each with a widget component: what a pickup or a marker costs.
void BM_InstantiateTemplate(benchmark::State& state) {
  StandardEngine engine;
  const Prefab& trio = engine.assets().RegisterPrefab("Trio", nlohmann::json::parse(R"({
      "name": "Trio",
      "components": [{"type": "Text", "text": "350$", "fontSize": 32}],
      "children": [
        {"name": "Left", "position": [-1, 0, 0], "components": [{"type": "Image"}]},
        {"name": "Right", "position": [1, 0, 0], "components": [{"type": "Image"}]}]})"));
  Scene& scene = engine.scene();
  constexpr int kBatch = 1000;  // instances made between clean-ups, so memory stays flat
  std::vector<GameObject*> made;
  made.reserve(kBatch);
  for (auto _ : state) {
    GameObject* o = scene.Instantiate(trio, {0, 0, 0}, IdentityQuat());
    if (!o) {
      state.SkipWithError("the template did not instantiate");
      break;
    }
    made.push_back(o);
    if (made.size() == kBatch) {
      state.PauseTiming();
      for (GameObject* m : made) scene.Destroy(m);
      scene.ProcessDestroys();
      made.clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
