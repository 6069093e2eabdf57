#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "level/TeacherAI.h"
#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

void SeedStore(Engine& engine) { test::SeedFirstRun(engine.settings()); }

// The fixture level as a player finds it, optionally with extra falling bodies.
void BM_FixtureLevelFrame(benchmark::State& state) {
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SeedStore(engine);
  engine.LoadSceneNow("Fixture");
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = engine.scene().CreateObject("Crate" + std::to_string(i));
    o.transform().SetPosition({-12.0f + static_cast<float>(i % 10) * 2.5f, 1.0f + static_cast<float>(i / 10), 18});
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>();
  }
  engine.RunFrames(60);
  for (auto _ : state) engine.Step();
  state.SetLabel(std::to_string(state.range(0)) + " extra bodies");
}
BENCHMARK(BM_FixtureLevelFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// A level frame as the player finds it, nobody at the controls: the headless simulation speed.
// "x_real_time" is game seconds simulated per wall-clock second.
void BM_LevelFrame(benchmark::State& state) {
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SeedStore(engine);
  if (!engine.LoadSceneNow(std::to_string(state.range(0)))) {
    state.SkipWithError("the level did not load");
    return;
  }
  engine.RunFrames(60);
  double gameSeconds = 0;
  for (auto _ : state) {
    engine.Step();
    gameSeconds += engine.time().UnscaledDeltaTime();
  }
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// Walks the player round the centre of the arena at a fixed radius and speed.
class Circler : public Component {
 public:
  float radius = 10;
  float speed = 4;
  void Update() override {
    float angle = speed / radius * static_cast<float>(engine().time().GameTime());
    transform().SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
  }
};

// A square ground `side` metres wide (60 unless stated), 12 box obstacles of 2 to 4 m, N
// fighters each patrolling 4 waypoints and noticing the player within `noticeRadius` metres
// (8: a few chase at a time; 30: nearly all of them converge on him). Fighters steer with the
// crowd's cheap avoidance type.
void BuildArena(Engine& engine, int enemies, float noticeRadius = 8, float side = 60) {
  engine.assets().RegisterScene("Arena", [&engine, enemies, noticeRadius, side](Scene& s) {
    std::string error;
    s.SetSetting("agentRadius", 0.4);
    s.SetSetting("agentHeight", 1.8);
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({side, 1, side});
    for (int i = 0; i < 12; ++i) {
      GameObject& box = s.CreateObject("Obstacle" + std::to_string(i));
      float side = 2.0f + static_cast<float>(i % 3);
      float a = static_cast<float>(i) * 0.5236f;  // 30 degrees apart
      float r = 6.0f + static_cast<float>(i % 4) * 5.0f;
      box.transform().SetPosition({r * std::cos(a), side / 2, r * std::sin(a)});
      box.AddComponent<BoxCollider>().SetSize({side, side, side});
    }
    s.Instantiate(*engine.assets().GetPrefab("LevelCanvas", error), Vec3(0), IdentityQuat());
    GameObject* player = s.Instantiate(*engine.assets().GetPrefab("Player", error), {10, 0, 0}, IdentityQuat());
    player->GetComponent<Rigidbody>()->SetIsKinematic(true);
    player->AddComponent<Circler>();
    const Prefab& enemy = *engine.assets().GetPrefab("Enemy", error);
    // Deterministic starts spread evenly over the arena, away from the walls, whatever the
    // crowd's size: a small crowd is as likely to meet the player as a big one, so the cost per
    // fighter compares the same mix of patrols and chases and only the crowding differs.
    const float spread = side - 8;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(enemies))));
    const float spacing = spread / static_cast<float>(columns);
    const float patrol = std::min(1.5f, spacing * 0.75f);
    for (int i = 0; i < enemies; ++i) {
      float x = -spread / 2 + (static_cast<float>(i % columns) + 0.5f) * spacing;
      float z = -spread / 2 + (static_cast<float>(i / columns) + 0.5f) * spacing;
      GameObject* e = s.Instantiate(enemy, {x, 0, z}, IdentityQuat());
      TeacherAI* ai = e->GetComponent<TeacherAI>();
      ai->isFighter = true;
      ai->noticeRadius = noticeRadius;
      e->GetComponent<NavMeshAgent>()->SetAvoidanceType(1);
      for (int w = 0; w < 4; ++w) {
        GameObject& p = s.CreateObject("W");
        p.transform().SetPosition(
            {x + (w == 1 || w == 2 ? patrol : 0), 0, z + (w >= 2 ? patrol : 0)});
        ai->waypoints.push_back(&p);
      }
    }
  });
}

// One arena frame with N fighters (first argument) noticing the player within the second
// argument's metres, on ground as wide as the third. The first second (packing, first plans)
// is not timed; then exactly 540 frames are, so a converging crowd is measured once it has
// packed round the player.
void BM_ArenaFrame(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  const float notice = static_cast<float>(state.range(1));
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SeedStore(engine);
  BuildArena(engine, enemies, notice, static_cast<float>(state.range(2)));
  engine.LoadSceneNow("Arena");
  engine.RunSeconds(1);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Step();
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  // The figure to compare between crowd sizes: it stays flat while the cost grows linearly.
  state.counters["us_per_enemy"] =
      us / static_cast<double>(state.iterations()) / std::max(1, enemies);
  state.SetLabel(std::to_string(enemies) + " fighters, notice " + std::to_string(state.range(1)) +
                 " m, ground " + std::to_string(state.range(2)) + " m");
}
BENCHMARK(BM_ArenaFrame)
    ->ArgsProduct({{10, 100, 300, 1000}, {8, 30}, {60}})
    // A thousand fighters as far apart as a hundred stand on the 60 m ground: what their
    // number costs, without the crowding.
    ->Args({1000, 8, 174})
    ->Iterations(540)
    ->Unit(benchmark::kMicrosecond);

void BM_ArenaNavMeshBuild(benchmark::State& state) {
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SeedStore(engine);
  BuildArena(engine, 0);
  engine.LoadSceneNow("Arena");
  for (auto _ : state) engine.navigation().Rebuild(engine.scene());
  const int machineCpus = static_cast<int>(std::thread::hardware_concurrency());
  state.counters["threads"] =
      NavMeshBuilder::WorkerThreads(NavMeshBuilder::AllowedCpus(), machineCpus, 1 << 14);
  state.counters["polygons"] = engine.navigation().PolygonCount();
}
BENCHMARK(BM_ArenaNavMeshBuild)->Unit(benchmark::kMillisecond);

// Scene start of a level with its baked navmesh: reading, checking and installing the file
// (the level's colliders are still walked to compare the key). Levels without a current
// bake are reported as errors.
void BM_LevelBakedNavMeshLoad(benchmark::State& state) {
  const std::string level = std::to_string(state.range(0));
  StandardEngine engine;
  RegisterGameComponents(engine.components());
  SeedStore(engine);
  if (!engine.LoadSceneNow(level) ||
      engine.navigation().LastBakeState() != Navigation::BakeState::Current) {
    state.SkipWithError(("level " + level + " has no current baked navmesh").c_str());
    return;
  }
  for (auto _ : state) engine.navigation().Rebuild(engine.scene());
  state.counters["baked"] = engine.navigation().MeshWasBaked();
  state.counters["polygons"] = engine.navigation().PolygonCount();
}
BENCHMARK(BM_LevelBakedNavMeshLoad)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
