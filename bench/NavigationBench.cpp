/*
 * Times navmesh work on a synthetic 60 m level: a full rebuild, then the per-frame cost of a
 * patrolling crowd. Both benchmarks lay out the same floor and obstacles in a fresh engine. The
 * crowd one adds its agents, rebuilds the mesh once, then drives navigation directly with a fixed
 * time step instead of stepping the whole engine.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"

namespace rb {
namespace {

void AddBox(Scene& scene, Vec3 center, Vec3 size) {
  GameObject& o = scene.CreateObject("Box");
  o.transform().SetPosition(center);
  o.AddComponent<BoxCollider>().SetSize(size);
}

// A 60 x 60 m floor with 12 box obstacles of 2 to 4 m on a jittered 4 x 3 grid.
void BuildLevel(Scene& scene) {
  // Centred half its height down, the 1 m slab has its top at y = 0, the height the obstacles
  // stand on.
  AddBox(scene, {0, -0.5f, 0}, {60, 1, 60});
  for (int i = 0; i < 12; ++i) {
    // The remainders scatter the boxes identically on every run. Box 5 gets x = -22.5 + 15 + 4 - 3
    // = -6.5, z = -20 + 20 + 0 - 2 = -2 and size 2 x 4 x 2, centred at y = 2 so its base meets the
    // floor.
    const float x = -22.5f + static_cast<float>(i % 4) * 15 + static_cast<float>((i * 5) % 7) - 3;
    const float z = -20 + static_cast<float>(i / 4) * 20 + static_cast<float>((i * 3) % 5) - 2;
    const Vec3 size(2 + static_cast<float>((i * 7) % 5) * 0.5f, 2 + static_cast<float>(i % 3),
                    2 + static_cast<float>((i * 3) % 5) * 0.5f);
    AddBox(scene, {x, size.y * 0.5f, z}, size);
  }
}

void BM_NavMeshBuild(benchmark::State& state) {
  StandardEngine engine;
  BuildLevel(engine.scene());
  Navigation& nav = engine.navigation();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild(engine.scene()));
  state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// One frame of the crowd: N agents, each patrolling the four corners of a 4 m square around
// its start. Only Navigation::AfterUpdate is timed; handing out the next waypoints is not.
void BM_AgentsPatrolFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  StandardEngine engine;
  Scene& scene = engine.scene();
  BuildLevel(scene);
  struct Patrol {
    NavMeshAgent* agent;
    std::array<Vec3, 4> points;
    int next = 0;
  };
  std::vector<Patrol> patrols;
  for (int i = 0; i < count; ++i) {
    const Vec3 start(-27 + static_cast<float>(i % 32) * 1.75f, 0,
                     -27 + static_cast<float>(i / 32) * 1.75f);
    GameObject& o = scene.CreateObject("Agent");
    o.transform().SetPosition(start);
    // Column 31 starts at x = 27.25, so a corner 4 m on would be 31.25, past the floor's edge at
    // 30; clamping brings it back to 28.
    auto clamp = [](Vec3 p) {
      return Vec3(std::clamp(p.x, -28.0f, 28.0f), 0, std::clamp(p.z, -28.0f, 28.0f));
    };
    patrols.push_back({&o.AddComponent<NavMeshAgent>(),
                       {clamp(start + Vec3(4, 0, 0)), clamp(start + Vec3(4, 0, 4)),
                        clamp(start + Vec3(0, 0, 4)), start}});
  }
  Navigation& nav = engine.navigation();
  nav.Rebuild(scene);
  constexpr float kDt = 1.0f / 60.0f;
  auto handOut = [&] {
    for (Patrol& p : patrols)
      if (!p.agent->hasPath()) {
        p.agent->SetDestination(p.points[static_cast<std::size_t>(p.next)]);
        p.next = (p.next + 1) % 4;
      }
  };
  // One simulated second off the clock, so the first destinations are handed out before timing
  // starts.
  for (int warm = 0; warm < 60; ++warm) {
    handOut();
    nav.AfterRoutines(scene, kDt);
  }
  for (auto _ : state) {
    const bool due = std::any_of(patrols.begin(), patrols.end(),
                                 [](const Patrol& p) { return !p.agent->hasPath(); });
    // Pausing the timer has a cost of its own, so frames where every agent still has a path skip
    // it.
    if (due) {
      state.PauseTiming();
      handOut();
      state.ResumeTiming();
    }
    nav.AfterRoutines(scene, kDt);
  }
  state.counters["agents"] = static_cast<double>(nav.AgentCount());
}
BENCHMARK(BM_AgentsPatrolFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
