#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/scene/Assets.h"

namespace rb::test {
namespace {

using Lines = std::vector<std::string>;

class PhysicsEventTest : public PhysicsFixture {
 protected:
  /// A static trigger box (2 m edges) with a log.
  GameObject& Zone(Vec3 position) {
    GameObject& z = Object("Zone", position);
    auto& box = z.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    z.AddComponent<ContactLog>(&lines);
    return z;
  }
};

TEST_F(PhysicsEventTest, TriggerEnterAndExitReachBothSidesOnce) {
  Zone({0, 0, 0});
  GameObject& ball = Ball("Ball", {-3, 0, 0}, false);
  ball.AddComponent<ContactLog>(&lines);
  ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(60);  // through the zone and out again
  EXPECT_EQ(lines, (Lines{"Zone.TriggerEnter:Ball", "Ball.TriggerEnter:Zone",
                          "Zone.TriggerExit:Ball", "Ball.TriggerExit:Zone"}));
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, 5, 1e-3f);  // a trigger never pushes
}

TEST_F(PhysicsEventTest, SwitchingATriggerOffAndOnGivesANewEnterAndNoExit) {
  struct Case {
    const char* name;
    void (*off)(GameObject&);
    void (*on)(GameObject&);
  };
  const Case cases[] = {
      {"component", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object", [](GameObject& o) { o.SetActive(false); },
       [](GameObject& o) { o.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    lines.clear();
    GameObject& zone = Zone({0, 0, 0});
    Ball("Ball", {0, 0, 0}, false).AddComponent<ContactLog>(&lines);
    Steps(2);
    c.off(zone);
    Steps(2);
    c.on(zone);
    Steps(2);
    std::sort(lines.begin(), lines.end());  // which side hears first is not the point here
    EXPECT_EQ(lines, (Lines{"Ball.TriggerEnter:Zone", "Ball.TriggerEnter:Zone",
                            "Zone.TriggerEnter:Ball", "Zone.TriggerEnter:Ball"}));
    ShutDown();
  }
}

TEST_F(PhysicsEventTest, CollisionEnterOncePerTouchWithTheOtherSide) {
  GameObject& ground = Ground();
  auto& groundLog = ground.AddComponent<ContactLog>(&lines);
  GameObject& ball = Ball("Ball", {0, 3, 0});
  auto& ballLog = ball.AddComponent<ContactLog>(&lines);
  Steps(100);  // falls, lands, settles
  EXPECT_EQ(lines, (Lines{"Ground.CollisionEnter:Ball", "Ball.CollisionEnter:Ground"}));
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  const Collision& hit = ballLog.collisions[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);              // from the ground toward the ball
  EXPECT_NEAR(hit.relativeVelocity.y, 7.0f, 0.3f);  // ground minus ball: it fell 2.5 m
  EXPECT_NEAR(hit.point.y, 0, 0.01f);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  EXPECT_EQ(groundLog.collisions[0].rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(groundLog.collisions[0].normal.y, -1, 1e-3f);

  ball.transform().SetPosition({0, 2, 0});  // lift it: the next landing is a new touch
  Steps(60);
  EXPECT_EQ(ballLog.collisions.size(), 2u);
}

TEST_F(PhysicsEventTest, IgnoreCollisionLetsABodyFallThrough) {
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    Reset();
    lines.clear();
    GameObject& ground = Ground();
    GameObject& ball = Ball("Ball", {0, 1, 0});
    ball.AddComponent<ContactLog>(&lines);
    physics().IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>(),
                              ignore);
    EXPECT_EQ(physics().GetIgnoreCollision(*ground.GetComponent<Collider>(),
                                           *ball.GetComponent<Collider>()),
              ignore);
    Steps(50);
    EXPECT_EQ(ball.transform().Position().y < -1, ignore);
    EXPECT_EQ(lines.empty(), ignore);
    ShutDown();
  }
}

TEST_F(PhysicsEventTest, IgnoringAnOngoingTouchEndsItSilentlyAndLiftingItTouchesAgain) {
  GameObject& ground = Ground();
  GameObject& ball = Ball("Ball", {0, 0.5f, 0});
  ball.AddComponent<ContactLog>(&lines);
  Steps(5);
  ASSERT_EQ(lines.size(), 1u);
  Collider& a = *ball.GetComponent<Collider>();
  Collider& b = *ground.GetComponent<Collider>();
  physics().IgnoreCollision(a, b);
  Steps(10);
  EXPECT_LT(ball.transform().Position().y, 0.4f);  // sinking into the ground
  physics().IgnoreCollision(a, b, false);
  Steps(5);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(PhysicsEventTest, TriggerOnAChildOfAMovingBodyFollowsAndDetects) {
  // A player body with a weapon volume under its hand sweeps into a static enemy.
  GameObject& player = Object("Player", {0, 0, 0});
  player.AddComponent<CapsuleCollider>();
  auto& body = player.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.FreezeRotation(true, true, true);
  player.AddComponent<ContactLog>(&lines);
  GameObject& hand = Object("Hand", {0, 1, 0}, &player.transform());
  GameObject& weapon = Object("Weapon", {2.6f, 1, 0}, &hand.transform());
  auto& blade = weapon.AddComponent<BoxCollider>();
  blade.SetSize({1, 0.2f, 0.2f});
  blade.SetIsTrigger(true);
  weapon.AddComponent<ContactLog>(&lines);
  GameObject& enemy = Object("Enemy", {3, 1, 1});
  enemy.AddComponent<BoxCollider>().SetSize({0.5f, 4, 0.5f});
  enemy.AddComponent<ContactLog>(&lines);

  body.SetVelocity({0, 0, 3});
  Steps(15);  // the blade reaches the enemy's column; the capsule passes beside it
  EXPECT_EQ(blade.attachedRigidbody(), &body);
  EXPECT_EQ(lines, (Lines{"Weapon.TriggerEnter:Enemy", "Player.TriggerEnter:Enemy",
                          "Enemy.TriggerEnter:Weapon"}));
}

// Something moved by code and then left standing still is met by a body that arrives later,
// and, moved again, meets a body resting in its way.
TEST_F(PhysicsEventTest, ObjectsMovedByCodeThenLeftStillAreStillMet) {
  struct Case {
    const char* name;
    bool trigger;
    bool kinematicBody;
  };
  const Case cases[] = {
      {"trigger", true, false},
      {"static collider", false, false},
      {"kinematic body", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    lines.clear();
    GameObject& mover = Object("Mover", {0, 0, 0});
    mover.AddComponent<BoxCollider>().SetIsTrigger(c.trigger);
    if (c.kinematicBody) mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    mover.AddComponent<ContactLog>(&lines);
    for (int i = 1; i <= 10; ++i) {
      mover.transform().SetPosition({0.1f * i, 0, 0});
      Steps(1);
    }
    Steps(60);  // standing at x = 1 for more than a second
    Ball("Ball", {-2, 0, 0}, false).GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    Steps(30);
    const char* metBall = c.trigger ? "Mover.TriggerEnter:Ball" : "Mover.CollisionEnter:Ball";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), metBall), 1);

    GameObject& resting = Ball("Resting", {1, 0, 3}, false);
    Steps(10);
    for (int i = 1; i <= 25; ++i) {
      mover.transform().SetPosition({1, 0, 0.1f * i});
      Steps(1);
    }
    if (c.trigger)
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Mover.TriggerEnter:Resting"), 1);
    else
      EXPECT_GT(resting.transform().Position().z, 3.5f);  // pushed ahead
    ShutDown();
  }
}

// Turns every collider it meets off, and destroys its own object: all from inside a callback.
class Vandal : public Component {
 public:
  explicit Vandal(int* calls = nullptr) : m_calls(calls) {}
  void OnTriggerEnter(Collider& other) override {
    if (m_calls) ++*m_calls;
    other.SetEnabled(false);
    other.gameObject().SetActive(false);
    Destroy(&gameObject());
  }

 private:
  int* m_calls;
};

TEST_F(PhysicsEventTest, CallbacksMaySwitchOffAndDestroyWhatTheyMeet) {
  int calls = 0;
  Ball("Ball", {0, 0, 0}, false).AddComponent<Vandal>(&calls);
  Zone({0.5f, 0, 0});
  Zone({-0.5f, 0, 0});
  Steps(3);
  // Each zone is switched off by the ball's side of its pair before its own side's turn, so
  // the zones hear nothing, and nobody hears an exit.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(scene().Find("Ball"), nullptr);
}

TEST_F(PhysicsEventTest, SceneLoadEmptiesTheWorld) {
  Ground();
  Steps(1);
  RaycastHit hit;
  EXPECT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  engine().assets().RegisterScene("Empty", [](Scene&) {});
  engine().LoadScene("Empty");
  Steps(2);
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  Ball("Ball", {0, 0, 0});
  Steps(5);
  EXPECT_LT(scene().Find("Ball")->transform().Position().y, 0);
}

}  // namespace
}  // namespace rb::test
