#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationFixture.h"

namespace rb::test {
namespace {

using NavMeshBuilderTest = NavigationFixture;

// Sizes a fuzzer or a careless scene can produce: each is one error line and no mesh, never a
// wrapped grid size inside Recast.
TEST_F(NavMeshBuilderTest, SizesBeyondTheGridAreRefusedBeforeRecastSeesThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 size;
    Vec3 position;
    const char* setting;  // scene setting to change, or null
    double value;
    const char* error;  // start of the logged reason
  };
  const Case cases[] = {
      {"a million metres wide", {1e6f, 1, 20}, {0, -0.5f, 0}, nullptr, 0, "level too large"},
      {"a billion metres wide", {1e9f, 2, 3}, {0, -0.5f, 0}, nullptr, 0, "level too large"},
      {"a billion metres tall", {20, 1e9f, 20}, {0, -0.5f, 0}, nullptr, 0, "level too large"},
      {"far out but small", {20, 1, 20}, {5000, 0, -5000}, nullptr, 0, nullptr},
      {"too far out", {20, 1, 20}, {3e7f, 0, -3e7f}, nullptr, 0, "level too far from the origin"},
      {"infinite size", {inf, 1, 20}, {0, -0.5f, 0}, nullptr, 0, "level has a collider"},
      {"size not a number", {20, nan, 20}, {0, -0.5f, 0}, nullptr, 0, "level has a collider"},
      {"infinite position", {20, 1, 20}, {-inf, 0, 0}, nullptr, 0, "level has a collider"},
      {"huge agent radius",
       {20, 1, 20},
       {0, -0.5f, 0},
       "agentRadius",
       9.2e18,
       "navmesh setting agentRadius out of range"},
      {"agent radius not a number",
       {20, 1, 20},
       {0, -0.5f, 0},
       "agentRadius",
       nan,
       "navmesh setting agentRadius out of range"},
      {"huge agent height",
       {20, 1, 20},
       {0, -0.5f, 0},
       "agentHeight",
       1e30,
       "navmesh setting agentHeight out of range"},
      {"zero cell size",
       {20, 1, 20},
       {0, -0.5f, 0},
       "cellSize",
       0,
       "navmesh setting cellSize out of range"},
      {"negative cell height",
       {20, 1, 20},
       {0, -0.5f, 0},
       "cellHeight",
       -0.2,
       "navmesh setting cellHeight out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    logLines().Clear();
    Box("Ground", c.position, c.size);
    if (c.setting) scene().SetSetting(c.setting, c.value);
    const bool built = nav().Rebuild(scene());
    if (!c.error) {  // far from the origin is fine while a float still splits a cell finely
      EXPECT_TRUE(built);
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(nav().HasNavMesh());
    ASSERT_EQ(logLines().Lines().size(), 1u);
    EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Error);
    const std::string prefix = std::string("Navigation: no navmesh for scene '': ") + c.error;
    EXPECT_EQ(logLines().Lines()[0].text.rfind(prefix, 0), 0u) << logLines().Lines()[0].text;
    Run(0.05);  // the frame loop carries on without a mesh
  }
}

TEST(NavMeshWorkerThreads, FollowTheAffinityMaskNotTheMachine) {
  struct Case {
    int allowed, machine, tiles, threads;
  };
  const Case cases[] = {
      {1, 16, 9, 1},   // taskset -c 3 on a big machine
      {4, 16, 9, 4},   // a container limited to four CPUs
      {16, 16, 9, 9},  // never more threads than tiles
      {8, 16, 1, 1},   // one tile: built on the calling thread
      {0, 6, 9, 6},    // affinity unknown: the machine's count
      {0, 0, 9, 1},    // nothing known at all: one thread
      {3, 16, 0, 1},   // nothing to build still counts one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.allowed) + " allowed, " + std::to_string(c.tiles) + " tiles");
    EXPECT_EQ(NavMeshBuilder::WorkerThreads(c.allowed, c.machine, c.tiles), c.threads);
  }
  EXPECT_GE(NavMeshBuilder::AllowedCpus(), 1);  // this process can run somewhere
}

}  // namespace
}  // namespace rb::test
