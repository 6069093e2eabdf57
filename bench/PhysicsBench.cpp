#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb {
namespace {

// A ground slab and `n` mixed bodies dropped in a loose grid, so they land, roll and pile.
void BuildPile(Engine& engine, int n) {
  Scene& scene = engine.scene();
  GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({60, 1, 60});
  for (int i = 0; i < n; ++i) {
    GameObject& o = scene.CreateObject("Body");
    o.transform().SetPosition({1.2f * (i % 5), 1 + 1.5f * (i / 25), 1.2f * ((i / 5) % 5)});
    switch (i % 3) {
      case 0: o.AddComponent<BoxCollider>(); break;
      case 1: o.AddComponent<SphereCollider>(); break;
      default: o.AddComponent<CapsuleCollider>(); break;
    }
    o.AddComponent<Rigidbody>();
  }
}

// One physics step per iteration (a 0.02 s frame) with bodies falling and then at rest.
void BM_PhysicsStep(benchmark::State& state) {
  StandardEngine engine;
  BuildPile(engine, static_cast<int>(state.range(0)));
  engine.Step(0.02);  // builds the Bullet side
  for (auto _ : state) engine.Step(0.02);
}
BENCHMARK(BM_PhysicsStep)->Arg(50);

void BM_PhysicsRaycast(benchmark::State& state) {
  StandardEngine engine;
  BuildPile(engine, 50);
  for (int i = 0; i < 100; ++i) engine.Step(0.02);
  Physics& physics = engine.physics();
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 6 ? 0 : x + 0.37f;
    benchmark::DoNotOptimize(physics.Raycast({x, 5, 2.4f}, {0, -1, 0}, 10, hit));
  }
}
BENCHMARK(BM_PhysicsRaycast);

// A crowd of `n` body-less fighters packed 0.8 m apart (each a trigger capsule and a trigger
// box ahead of it, overlapping its neighbours'), shuffled by code every step as navmesh
// agents carry them, over a ground slab, with one body rolling through. Only the body's
// pairs may reach the narrowphase; the counter says how many pairs the broadphase keeps.
void BM_PhysicsTriggerCrowd(benchmark::State& state) {
  StandardEngine engine;
  Scene& scene = engine.scene();
  GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({60, 1, 60});
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> crowd;
  for (int i = 0; i < n; ++i) {
    GameObject& o = scene.CreateObject("Fighter");
    o.transform().SetPosition({0.8f * (i % 32) - 12.8f, 0, 0.8f * (i / 32) - 12.8f});
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.45f);
    capsule.SetHeight(1.8f);
    GameObject& reach = scene.CreateObject("Reach", &o.transform());
    reach.transform().SetLocalPosition({0, 1, 0.75f});
    auto& box = reach.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.8f, 1, 0.8f});
    crowd.push_back(&o.transform());
  }
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({-13, 0.5f, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().SetVelocity({2, 0, 0});
  engine.Step(0.02);
  int frame = 0;
  for (auto _ : state) {
    const float dx = (++frame & 1) ? 0.01f : -0.01f;
    for (Transform* t : crowd) t->Translate({dx, 0, 0});
    engine.Step(0.02);
  }
  state.counters["pairs"] = engine.physics().BroadphasePairCount();
}
BENCHMARK(BM_PhysicsTriggerCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
