#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace rb::test {

/// Builds levels in code (a ground box and obstacle boxes), their navmesh, and agents, and
/// steps the engine frame by frame (1/60 s) for the navigation tests.
class NavigationFixture : public EngineTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ~NavigationFixture() override { ShutDown(); }

  Navigation& nav() { return engine().navigation(); }

  /// A static box collider of `size` metres centred at `center`.
  GameObject& Box(const std::string& name, Vec3 center, Vec3 size) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }
  /// A square floor of `side` metres, its top at y = 0, centred on the origin.
  GameObject& Ground(float side = 20) { return Box("Ground", {0, -0.5f, 0}, {side, 1, side}); }
  /// A wall 1 m thick and 3 m tall across x = 0, from z = -4 to 4.
  GameObject& Wall() { return Box("Wall", {0, 1.5f, 0}, {1, 3, 8}); }

  NavMeshAgent& Agent(Vec3 position, const std::string& name = "Agent") {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<NavMeshAgent>();
  }

  void Build() { ASSERT_TRUE(nav().Rebuild(scene())); }

  /// Steps frames until `done` holds (checked after each) or `maxSeconds` pass; the seconds
  /// it took, or -1.
  double RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / kFrame));
    for (int i = 1; i <= frames; ++i) {
      engine().Step(kFrame);
      if (done()) return i * kFrame;
    }
    return -1;
  }
  /// Steps frames for `seconds`, calling `each` after every frame.
  void Run(double seconds, const std::function<void()>& each = {}) {
    RunUntil(
        [&] {
          if (each) each();
          return false;
        },
        seconds);
  }

  static Vec3 PositionOf(const NavMeshAgent& agent) { return agent.transform().Position(); }
  static float Across(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

}  // namespace rb::test
