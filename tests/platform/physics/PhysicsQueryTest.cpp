/*
 * Checks what ray and sphere queries report about colliders: the nearest hit, its point, normal
 * and distance, whether triggers count, and when edits to a collider become visible. The tests
 * build objects through the shared fixture, usually run one step so the physics world holds their
 * settings, and then query physics() directly. Expected numbers come from the shapes' sizes and
 * positions, with the top of the ground at y = 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalDistanceAndCollider) {
  GameObject& ground = Ground();
  GameObject& pillar = Object("Pillar", {2, 1, 0});
  auto& box = pillar.AddComponent<BoxCollider>();
  box.SetSize({1, 2, 1});
  Steps(1);

  struct Case {
    Vec3 origin, direction;
    Collider* collider;
    Vec3 point, normal;
    float distance;
  };
  // The first direction has length 2 yet the expected distance is 5, so distances are in world
  // units and not multiples of the direction. The pillar is 1 x 2 x 1 around (2, 1, 0), which puts
  // its top at y = 2 and its near side at x = 1.5, 4.5 away from x = -3.
  const Case cases[] = {
      {{0, 5, 0}, {0, -2, 0}, ground.GetComponent<Collider>(), {0, 0, 0}, {0, 1, 0}, 5},
      {{2, 5, 0}, {0, -1, 0}, &box, {2, 2, 0}, {0, 1, 0}, 3},         // top of the pillar
      {{-3, 1, 0}, {1, 0, 0}, &box, {1.5f, 1, 0}, {-1, 0, 0}, 4.5f},  // its side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(c.origin, c.direction, 100, hit));
    EXPECT_EQ(hit.collider, c.collider);
    EXPECT_NEAR(glm::length(hit.point - c.point), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
  RaycastHit hit;
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, 1, 0}, 100, hit));
  EXPECT_FALSE(physics().Raycast({2, 5, 0}, {0, -1, 0}, 2.9f, hit));  // short of the top
}

TEST_F(PhysicsQueryTest, RayStartingInsideACapsuleDoesNotHitIt) {
  Ground();
  GameObject& player = Object("Player", {0, 1, 0});
  auto& capsule = player.AddComponent<CapsuleCollider>();
  player.AddComponent<Rigidbody>().SetUseGravity(false);
  Steps(1);
  RaycastHit hit;
  // The origin is the capsule's own centre, so a query that counted the shape around it would
  // return the player instead of the ground 1 unit below.
  ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, -1, 0}, 5, hit));  // the ground probe
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  EXPECT_NEAR(hit.distance, 1, 1e-3f);
  ASSERT_TRUE(physics().Raycast({0, 1, -3}, {0, 0, 1}, 5, hit));  // from outside it is there
  EXPECT_EQ(hit.collider, &capsule);
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhenAskedAndRaycastAllSortsByDistance) {
  Ground();
  GameObject& zone = Object("Zone", {0, 2, 0});
  auto& trigger = zone.AddComponent<SphereCollider>();
  trigger.SetIsTrigger(true);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit, true));
  EXPECT_EQ(hit.collider, &trigger);
  // The sphere is centred at y = 2 and its top is at 2.5, so a ray from y = 5 travels 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  std::vector<RaycastHit> all = physics().RaycastAll({0, 5, 0}, {0, -1, 0}, 10, true);
  ASSERT_EQ(all.size(), 2u);  // the sphere once (its far side is not an entry), then the ground
  EXPECT_EQ(all[0].collider, &trigger);
  EXPECT_EQ(all[1].collider->gameObject().name(), "Ground");
  // Without the last argument triggers are left out, and the ground alone remains.
  EXPECT_EQ(physics().RaycastAll({0, 5, 0}, {0, -1, 0}, 10).size(), 1u);
}

TEST_F(PhysicsQueryTest, RaycastNamesTheColliderOfACompoundBody) {
  GameObject& o = Object("Dumbbell", {0, 0, 0});
  // Both shapes belong to one body, so naming the object is not enough: the hit has to tell which
  // collider was struck.
  auto& left = o.AddComponent<SphereCollider>();
  left.SetCenter({-1, 0, 0});
  auto& right = o.AddComponent<BoxCollider>();
  right.SetCenter({1, 0, 0});
  o.AddComponent<Rigidbody>().SetUseGravity(false);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-1, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, &left);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  ASSERT_TRUE(physics().Raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, &right);
}

TEST_F(PhysicsQueryTest, NewCollidersAreFoundAtOnceAndChangesAtTheNextStep) {
  GameObject& o = Object("Box", {0, 0, 0});
  auto& box = o.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));  // before any step
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

  // Size and position edits wait for a step. After it the box is centred at y = 1 with a half
  // height of 2, so its top is at 3.
  box.SetSize({1, 4, 1});
  o.transform().SetPosition({0, 1, 0});
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);  // still as it was
  Steps(1);
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 3, 1e-3f);

  box.SetEnabled(false);  // switching off is immediate
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(PhysicsQueryTest, SphereChecksFindOverlappingColliders) {
  Ground();
  GameObject& zone = Object("Zone", {5, 1, 0});
  zone.AddComponent<BoxCollider>().SetIsTrigger(true);
  Steps(1);
  struct Case {
    Vec3 center;
    float radius;
    bool triggers;
    std::size_t count;
  };
  const Case cases[] = {
      {{0, 1, 0}, 0.5f, false, 0},     // just clear of the ground
      {{0, 0.4f, 0}, 0.5f, false, 1},  // into it
      {{5, 1, 0}, 0.2f, false, 0},     // inside the trigger only
      {{5, 1, 0}, 0.2f, true, 1},      // which counts when asked
      {{5, 0.4f, 0}, 0.5f, true, 2},   // the trigger and the ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.center.x + c.center.y);
    EXPECT_EQ(physics().OverlapSphere(c.center, c.radius, c.triggers).size(), c.count);
    // The yes-or-no query has to agree with the list: true exactly when at least one collider
    // overlaps.
    EXPECT_EQ(physics().CheckSphere(c.center, c.radius, c.triggers), c.count > 0);
  }
}

}  // namespace
}  // namespace rb::test
