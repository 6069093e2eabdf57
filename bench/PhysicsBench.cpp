#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace rb
