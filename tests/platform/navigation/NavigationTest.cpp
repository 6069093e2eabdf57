#include <gtest/gtest.h>

#include "platform/math/Rotation.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"

namespace rb::test {
namespace {

using NavigationTest = NavigationFixture;

TEST_F(NavigationTest, OnlyStaticSolidCollidersShapeTheMesh) {
  // A tall crate on the floor at the origin; each case makes it something that moves or
  // passes through, which must leave the floor under it walkable.
  struct Case {
    const char* name;
    std::function<void(GameObject& crate)> make;
    bool blocks;
  };
  const Case cases[] = {
      {"static", [](GameObject&) {}, true},
      {"trigger", [](GameObject& c) { c.GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
      {"with a body", [](GameObject& c) { c.AddComponent<Rigidbody>().SetIsKinematic(true); },
       false},
      {"collider off", [](GameObject& c) { c.GetComponent<BoxCollider>()->SetEnabled(false); },
       false},
      {"object inactive", [](GameObject& c) { c.SetActive(false); }, false},
      {"agent on the object", [](GameObject& c) { c.AddComponent<NavMeshAgent>(); }, false},
      {"agent on a parent (even off)",
       [](GameObject& c) {
         GameObject& owner = c.scene().CreateObject("Owner");
         owner.AddComponent<NavMeshAgent>().SetEnabled(false);
         c.transform().SetParent(&owner.transform());
       },
       false},
      {"ignored by its modifier",
       [](GameObject& c) { c.AddComponent<NavMeshModifier>().ignoreFromBuild = true; }, false},
      {"ignored by a grandparent's modifier",
       [](GameObject& c) {
         GameObject& root = c.scene().CreateObject("Root");
         GameObject& mid = c.scene().CreateObject("Mid");
         mid.AddComponent<NavMeshModifier>();  // a nearer modifier without the flag
         mid.transform().SetParent(&root.transform());
         root.AddComponent<NavMeshModifier>().ignoreFromBuild = true;
         c.transform().SetParent(&mid.transform());
       },
       false},
      {"modifier that keeps it", [](GameObject& c) { c.AddComponent<NavMeshModifier>(); }, true},
      {"ignoring modifier switched off",
       [](GameObject& c) {
         auto& m = c.AddComponent<NavMeshModifier>();
         m.ignoreFromBuild = true;
         m.SetEnabled(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Ground();
    c.make(Box("Crate", {0, 1.5f, 0}, {2, 3, 2}));
    Build();
    Vec3 onMesh;
    EXPECT_EQ(!nav().SamplePosition({0, 0, 0}, 0.5f, onMesh), c.blocks);
  }
}

TEST_F(NavigationTest, FloorsComeOutAtTheirHeightAndBuriedFloorsAreDropped) {
  Ground();
  Box("Platform", {5, 0.5f, 5}, {4, 1, 4});  // walkable top at y = 1, reached by no ramp
  Box("Crate", {-5, 1.5f, -5}, {3, 3, 3});   // tall enough to stand inside
  Build();
  EXPECT_GT(nav().PolygonCount(), 0);
  Vec3 p;
  ASSERT_TRUE(nav().SamplePosition({-3, 0.3f, 4}, 1, p));
  EXPECT_NEAR(p.y, 0, 0.01);
  ASSERT_TRUE(nav().SamplePosition({5, 1.2f, 5}, 0.5f, p));
  EXPECT_NEAR(p.y, 1, 0.01);
  // The floor sealed inside the crate is not part of the mesh: the nearest point is outside,
  // one agent radius off the crate's side.
  ASSERT_TRUE(nav().SamplePosition({-5, 0, -5}, 2.5f, p));
  EXPECT_GE(std::max(std::abs(p.x + 5), std::abs(p.z + 5)), 1.5f + 0.4f - 0.21f);
  EXPECT_FALSE(nav().SamplePosition({0, 5, 0}, 1, p));  // nothing within reach
}

TEST_F(NavigationTest, RoundAndTurnedCollidersBlockTheirFootprint) {
  Ground(30);
  GameObject& ball = scene().CreateObject("Ball");
  ball.transform().SetPosition({-6, 1, 0});
  ball.AddComponent<SphereCollider>().SetRadius(1);
  GameObject& pillar = scene().CreateObject("Pillar");
  pillar.transform().SetPosition({0, 1.5f, 0});
  CapsuleCollider& capsule = pillar.AddComponent<CapsuleCollider>();
  capsule.SetRadius(1);
  capsule.SetHeight(3);
  GameObject& turned = Box("Turned", {6, 1.5f, 0}, {1, 3, 4});
  turned.transform().SetRotation(Euler(0, 45, 0));
  turned.transform().SetLocalScale({2, 1, 1});  // 2 m thick along its own x
  Build();
  Vec3 p;
  for (Vec3 inside : {Vec3(-6, 0, 0), Vec3(0, 0, 0.6f), Vec3(6.5f, 0, 0.5f)}) {
    SCOPED_TRACE(inside.x);
    EXPECT_FALSE(nav().SamplePosition(inside, 0.3f, p));
  }
  // Beside them the floor is open.
  for (Vec3 open : {Vec3(-6, 0, 2), Vec3(0, 0, -2), Vec3(6 - 2.5f, 0, 2.5f)}) {
    SCOPED_TRACE(open.x);
    EXPECT_TRUE(nav().SamplePosition(open, 0.3f, p));
  }
}

TEST_F(NavigationTest, PathsGoAroundWallsAndStopShortOfUnreachablePoints) {
  Ground();
  Wall();
  Box("Island", {30, -0.5f, 0}, {6, 1, 6});  // a floor of its own, no way across
  Build();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav().FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  ASSERT_GE(corners.size(), 3u);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  EXPECT_GT(length, 13.5f);  // round one end of the wall, not 10 m straight through it
  for (const Vec3& c : corners)
    EXPECT_FALSE(std::abs(c.x) < 0.5f && std::abs(c.z) < 4) << c.x << "," << c.z;
  EXPECT_NEAR(Across(corners.back(), {5, 0, 0}), 0, 0.01);
  EXPECT_TRUE(nav().IsReachable({-5, 0, 0}, {5, 0, 0}));

  EXPECT_FALSE(nav().FindPath({-5, 0, 0}, {30, 0, 0}, corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_LT(corners.back().x, 10.0f);  // stops at the near edge of its own floor
  EXPECT_FALSE(nav().IsReachable({-5, 0, 0}, {30, 0, 0}));
  EXPECT_FALSE(nav().FindPath({-5, 0, 0}, {100, 0, 0}, corners));  // off every mesh
  EXPECT_TRUE(corners.empty());

  Vec3 hit;
  ASSERT_TRUE(nav().Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_NEAR(hit.x, -0.5f - 0.4f, 0.21f);  // the wall's face, one agent radius off
  EXPECT_FALSE(nav().Raycast({-5, 0, 6}, {5, 0, 6}, hit));
}

TEST_F(NavigationTest, SceneFileSettingsAndAgentsBuildOnLoad) {
  // The agent radius of the scene sets the clearance kept from walls.
  ResetWithAssets({{"scenes/Yard.json", R"({
    "settings": {"agentRadius": 1.0, "cellSize": 0.25, "avoidance1": [3, 1, 1]},
    "objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Wall", "position": [0, 1.5, 0],
       "components": [{"type": "BoxCollider", "size": [1, 3, 8]}]},
      {"name": "Captive", "position": [5, 1, 5],
       "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
                      {"type": "NavMeshModifier", "ignoreFromBuild": true}]},
      {"name": "Guard", "position": [-5, 0.3, 0],
       "components": [{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.5,
                       "autoBraking": false, "avoidanceType": 1}]}
    ]})"}});
  ASSERT_TRUE(engine().LoadSceneNow("Yard"));
  ASSERT_TRUE(nav().HasNavMesh());
  EXPECT_GT(nav().LastBuildMilliseconds(), 0);
  Vec3 hit;
  ASSERT_TRUE(nav().Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_NEAR(hit.x, -0.5f - 1.0f, 0.21f);

  auto* guard = scene().FindByPath("Guard")->GetComponent<NavMeshAgent>();
  ASSERT_NE(guard, nullptr);
  EXPECT_FLOAT_EQ(guard->speed(), 2);
  EXPECT_FLOAT_EQ(guard->stoppingDistance(), 0.5f);
  EXPECT_FALSE(guard->autoBraking());
  EXPECT_EQ(guard->avoidanceType(), 1);
  Vec3 under;
  EXPECT_TRUE(nav().SamplePosition({5, 0, 5}, 0.3f, under));  // the captive's body is left out
  EXPECT_TRUE(guard->isOnNavMesh());
  EXPECT_NEAR(guard->transform().Position().y, 0, 0.01);  // snapped onto the floor
  EXPECT_EQ(nav().AgentCount(), 1u);
}

TEST_F(NavigationTest, LoadingALevelPlacesItsAgentsOnItsOwnMesh) {
  // The agents of a level wake before its mesh is built; the previous level's floor, right
  // under this one's spawn point, must not capture them in between.
  auto floor = [](Scene& s, float top) {
    GameObject& g = s.CreateObject("Ground");
    g.transform().SetPosition({0, top - 0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  };
  engine().assets().RegisterScene("Low", [&](Scene& s) { floor(s, 0); });
  engine().assets().RegisterScene("High", [&](Scene& s) {
    floor(s, 2.5f);
    GameObject& guard = s.CreateObject("Guard");
    guard.transform().SetPosition({0, 1.2f, 0});
    guard.AddComponent<NavMeshAgent>();
  });
  ASSERT_TRUE(engine().LoadSceneNow("Low"));
  ASSERT_TRUE(nav().HasNavMesh());
  ASSERT_TRUE(engine().LoadSceneNow("High"));
  auto* guard = scene().FindByPath("Guard")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(guard->isOnNavMesh());
  EXPECT_NEAR(guard->transform().Position().y, 2.5f, 0.01f);
}

TEST_F(NavigationTest, LevelsWithNothingToWalkOnComplainOnlyWhenAgentsWait) {
  EXPECT_FALSE(nav().Rebuild(scene()));  // no colliders at all
  EXPECT_FALSE(nav().HasNavMesh());
  Vec3 p;
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 10, p));
  Box("Pole", {0, 0, 0}, {0.2f, 5, 0.2f});  // colliders, but no surface an agent fits on
  EXPECT_FALSE(nav().Rebuild(scene()));
  EXPECT_TRUE(logLines().Lines().empty());

  NavMeshAgent& agent = Agent({0, 0, 0});
  EXPECT_FALSE(nav().Rebuild(scene()));
  ASSERT_EQ(logLines().Lines().size(), 1u);
  EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(logLines().Lines()[0].text,
            "Navigation: scene '' has nothing to walk on; its agents stay put");
  EXPECT_FALSE(agent.isOnNavMesh());
  Run(0.1);  // and nothing breaks in the frame loop
}

}  // namespace
}  // namespace rb::test
