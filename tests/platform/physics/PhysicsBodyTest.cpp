/*
 * Builds small scenes, advances them in steps of 0.02 s and checks where bodies end up, how fast
 * they move and how far they turn. Most tests place objects through the fixture's helpers, act on
 * them and then call Steps, so expected values follow from counting steps: 50 steps are one
 * second. RunPile instead owns a separate engine per call, so that two runs share no state and can
 * be compared bit for bit. Changing the step length would invalidate many of the numbers here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/StandardEngine.h"
#include "platform/math/Rotation.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/scene/Assets.h"

namespace rb::test {
namespace {

using PhysicsBodyTest = PhysicsFixture;

TEST_F(PhysicsBodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
  GameObject& faller = Crate("Faller", {0, 20, 0});
  Steps(50);  // one second of free fall
  const float t = 1.0f;
  // The closed form gives a drop of 4.905 m, and the tolerance below comes to 9.81 * 0.02 * 1 =
  // 0.196 m.
  const float g = 9.81f;
  // The integrator is a step ahead of the closed form at most: g * dt * t.
  EXPECT_NEAR(20 - faller.transform().Position().y, 0.5f * g * t * t, g * 0.02f * t);
  EXPECT_NEAR(faller.GetComponent<Rigidbody>()->velocity().y, -g * t, 1e-3f);

  // The ground arrives only now, so that nothing could stop the free fall measured above. The
  // first crate is still falling at x = 0; the new one starts at x = 3, which leaves 2 m between
  // the two unit boxes.
  Ground();
  GameObject& box = Crate("Box", {3, 2, 0});
  Steps(100);
  const Vec3 p = box.transform().Position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);  // the unit box stands on the top face at y = 0
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_LT(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.05f);
  EXPECT_LT(Angle(box.transform().Rotation(), IdentityQuat()), 0.5f);
}

TEST_F(PhysicsBodyTest, FastBodiesStopAtTheSurfaceInsteadOfSinkingOrPassing) {
  // A character landing from a high jump, and a ball shot at a thin wall.
  Ground();
  // With its centre at 0.9 and a height of 1.8 the capsule ends at 0.9 - 0.9 = 0, so the object's
  // own y is the height of the foot.
  GameObject& player = Object("Player", {0, 10, 0});
  auto& capsule = player.AddComponent<CapsuleCollider>();
  capsule.SetCenter({0, 0.9f, 0});
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  player.AddComponent<Rigidbody>().FreezeRotation(true, true, true);
  GameObject& wall = Object("Wall", {5, 2, 0});
  wall.AddComponent<BoxCollider>().SetSize({0.1f, 4, 4});
  // Without gravity the ball stays at y = 2, inside the wall's span of 0 to 4. Unhindered, its
  // centre would go 3.5, 4.3, 5.1: past the middle of the 0.1 m wall in two steps.
  GameObject& ball = Ball("Ball", {3.5f, 2, 0}, false);
  ball.GetComponent<Rigidbody>()->SetVelocity({40, 0, 0});  // 0.8 m a step
  // The extremes are gathered after each step, because a body that sank in and was pushed out
  // again would look right at the end.
  float lowestFoot = 10;
  float farthestBall = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    lowestFoot = std::min(lowestFoot, player.transform().Position().y);
    farthestBall = std::max(farthestBall, ball.transform().Position().x);
  }
  EXPECT_GT(lowestFoot, -0.01f) << lowestFoot;     // it hit the ground at 14 m/s
  // The face is at 5 - 0.05 = 4.95 and the radius is 0.5, so the centre should stop at 4.45; 0.01
  // is slack.
  EXPECT_LT(farthestBall, 4.46f) << farthestBall;  // its surface stops at the face, x = 4.95
}

TEST_F(PhysicsBodyTest, FrozenRotationKeepsABodyUprightWhenPushedOffCentre) {
  struct Case {
    bool freeze;
    bool expectTurned;
  };
  // The unfrozen case is the control: it proves that the push does turn a free box, without which
  // the frozen case would show nothing.
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.freeze);
    Reset();
    GameObject& box = Crate("Box", {0, 5, 0}, false);
    auto& body = *box.GetComponent<Rigidbody>();
    body.FreezeRotation(c.freeze, c.freeze, c.freeze);
    EXPECT_EQ(body.constraints().freezeRotationZ, c.freeze);
    // The point lies 0.5 m above the centre, so the impulse also carries a spin of 4 * 0.5 = 2 N m
    // s about the z axis. Gravity is off and no ground exists, so nothing else can turn the box.
    body.AddForceAtPosition({4, 0, 0}, {0, 5.5f, 0}, ForceMode::Impulse);  // top edge
    Steps(10);
    const float turned = Angle(box.transform().Rotation(), IdentityQuat());
    EXPECT_EQ(turned > 5, c.expectTurned) << turned;
    EXPECT_GT(box.transform().Position().x, 0.5f);  // pushed along either way
  }
}

TEST_F(PhysicsBodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step, 10 units on a 2 kg body
  };
  // The 2 kg mass tells the modes apart: Force gives 0.1 m/s and Impulse 5, both divided by mass,
  // while Acceleration gives 0.2 and VelocityChange 10, whatever the mass.
  const Case cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10 * 0.02f},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& o = Ball("Ball", {0, 0, 0}, false);
    auto& body = *o.GetComponent<Rigidbody>();
    body.SetMass(2);
    body.SetAngularDrag(0);
    body.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
    Steps(1);  // nothing carries over to the following step
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
    // The cases share one scene and spawn at the same point, so the old ball has to be gone before
    // the next one is placed.
    scene().Destroy(&o);
    Steps(1);
  }
}

TEST_F(PhysicsBodyTest, CodeSetTransformAndVelocityAreWhatTheNextStepStartsFrom) {
  GameObject& o = Ball("Ball", {0, 0, 0}, false);
  auto& body = *o.GetComponent<Rigidbody>();
  // This first step simulates the body at the origin, so the teleport has to override a pose that
  // physics already holds.
  Steps(1);
  o.transform().SetPosition({5, 5, 5});  // teleport
  body.SetVelocity({1, 0, 0});
  Steps(1);
  // One step at 1 m/s from the new place: 5 + 1 * 0.02 = 5.02.
  EXPECT_NEAR(o.transform().Position().x, 5.02f, 1e-5f);
  EXPECT_FLOAT_EQ(o.transform().Position().y, 5);
  EXPECT_FLOAT_EQ(body.velocity().x, 1);

  body.SetDrag(5);  // scales each step by 1 / (1 + 5 * 0.02)
  Steps(1);
  EXPECT_NEAR(body.velocity().x, 1 / 1.1f, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  GameObject& pusher = Object("Pusher", {0, 0, 0});
  pusher.AddComponent<BoxCollider>();
  auto& kinematic = pusher.AddComponent<Rigidbody>();
  kinematic.SetIsKinematic(true);
  GameObject& ball = Ball("Ball", {1.2f, 0, 0}, false);
  for (int i = 1; i <= 25; ++i) {
    // The target advances 0.04 m per 0.02 s step, and the velocity checked below must be derived
    // from that, since none is set.
    kinematic.MovePosition({0.04f * i, 0, 0});  // 2 m/s
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(kinematic.velocity().x, 2, 1e-3f);
  // The gap is 1.2 - 0.5 - 0.5 = 0.2 m, closed after five steps. With the pusher at x = 1 the
  // ball's centre belongs at 2 or beyond; 1.9 leaves some slack.
  EXPECT_GT(ball.transform().Position().x, 1.9f);  // shoved ahead, never overlapped
  EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 1);
}

TEST_F(PhysicsBodyTest, StaticColliderFollowsItsMovingObjectAndPushes) {
  // A navigation-driven enemy has a collider and no body: it still shoves the player.
  GameObject& enemy = Object("Enemy", {0, 0, 0});
  enemy.AddComponent<CapsuleCollider>();
  GameObject& player = Ball("Player", {1.2f, 0, 0}, false);
  // Lets the collider enter the world at its starting place, so that the loop moves an existing
  // one.
  Steps(1);
  for (int i = 1; i <= 25; ++i) {
    enemy.transform().SetPosition({0.04f * i, 0, 0});
    Steps(1);
  }
  EXPECT_GT(player.transform().Position().x, 1.9f);
}

TEST_F(PhysicsBodyTest, CompoundBodyRestsOnAllItsColliders) {
  Ground();
  // A dumbbell: two balls on one body, 2 m apart, resting level.
  GameObject& o = Object("Dumbbell", {0, 1, 0});
  // Both spheres sit on the object that carries the Rigidbody, so they act as one body. Supported
  // at x = -1 and x = 1 it stays level; resting on one ball alone it would tip.
  o.AddComponent<SphereCollider>().SetCenter({-1, 0, 0});
  o.AddComponent<SphereCollider>().SetCenter({1, 0, 0});
  o.AddComponent<Rigidbody>();
  Steps(100);
  EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(o.transform().Position().x, 0, 1e-3f);
  EXPECT_LT(Angle(o.transform().Rotation(), IdentityQuat()), 1);
}

TEST_F(PhysicsBodyTest, SceneFilesSetEveryField) {
  ResetWithAssets({{"scenes/Yard.json", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.3}]},
    {"name": "Player", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 80, "useGravity": true, "isKinematic": false, "drag": 0.5,
       "angularDrag": 1, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
       "friction": 0, "bounciness": 0.1},
      {"type": "SphereCollider", "isTrigger": true, "radius": 2}]}]})"}});
  // A failed load must end the test here, as the lookups below are dereferenced unchecked.
  ASSERT_TRUE(engine().LoadSceneNow("Yard"));
  GameObject& player = *scene().FindByPath("Player");
  const Rigidbody& body = *player.GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body.mass(), 80);
  EXPECT_FLOAT_EQ(body.drag(), 0.5f);
  EXPECT_FLOAT_EQ(body.angularDrag(), 1);
  EXPECT_EQ(body.constraints(), (RigidbodyConstraints{true, true, true}));
  const CapsuleCollider& capsule = *player.GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule.center(), Vec3(0, 0.9f, 0));
  EXPECT_FLOAT_EQ(capsule.radius(), 0.3f);
  EXPECT_FLOAT_EQ(capsule.height(), 1.8f);
  EXPECT_FLOAT_EQ(capsule.friction(), 0);
  EXPECT_FLOAT_EQ(capsule.bounciness(), 0.1f);
  EXPECT_TRUE(player.GetComponent<SphereCollider>()->isTrigger());
  EXPECT_FLOAT_EQ(player.GetComponent<SphereCollider>()->radius(), 2);
  EXPECT_EQ(scene().FindByPath("Ground")->GetComponent<BoxCollider>()->size(), Vec3(20, 1, 20));
  // The fall from y = 2 also covers useGravity and isKinematic, which are not read back above. The
  // trigger sphere of radius 2 must not hold the player up.
  Steps(100);
  EXPECT_NEAR(player.transform().Position().y, 0, 0.01f);  // the capsule's foot on the ground
}

// Stacks, rolls and shoves: a scene busy enough to expose any order dependence.
std::vector<Vec3> RunPile() {
  StandardEngine engine;
  Scene& s = engine.scene();
  GameObject& ground = s.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = s.CreateObject("Body");
    // Layers are 1.1 m apart for shapes 1 m high, so nothing overlaps at the start; the sideways
    // offsets make the pile topple.
    o.transform().SetPosition({0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)});
    if (i % 2)
      o.AddComponent<SphereCollider>();
    else
      o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>().AddForce({1.0f * i, 0, 0}, ForceMode::Impulse);
    bodies.push_back(&o);
  }
  for (int i = 0; i < 150; ++i) engine.Step(0.02);
  std::vector<Vec3> out;
  // Positions are copied out in creation order before the engine goes away, so an index means the
  // same body in both runs.
  for (GameObject* o : bodies) out.push_back(o->transform().Position());
  return out;
}

TEST_F(PhysicsBodyTest, IdenticalRunsGiveBitwiseIdenticalPositions) {
  const std::vector<Vec3> first = RunPile();
  const std::vector<Vec3> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes allows no tolerance: a difference in the last bit of one coordinate fails. The
  // size check above keeps the read within both arrays.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
}

}  // namespace
}  // namespace rb::test
