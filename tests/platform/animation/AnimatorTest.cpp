/*
 * Exercises the animator component on live objects in a test scene: parameters are set, frames are
 * stepped, and the resulting state, blend weight and root motion are read back. Controllers come
 * from the shipped files or from JSON registered inside a test. Setting a parameter does not
 * change the state by itself; the next frame evaluates the transitions, so tests set values first
 * and then step. Root motion is either applied to the object by the animator or, when a component
 * on the object handles it, handed over to that component.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// The expected times assume that one stepped frame lasts this long.
constexpr float kDt = 1.0f / 60.0f;

// Takes over root motion and remembers what it was given.
class RootMotionTaker : public Component {
 public:
  int calls = 0;
  Vec3 received{0, 0, 0};
  void OnAnimatorMove() override {
    calls++;
    // The delta covers the current frame only, so a handler has to add it up on each call to know
    // the whole distance.
    received += GetAnimator().DeltaPosition();
  }
  // The lookup result is dereferenced unchecked, so this component needs an Animator on the same
  // object.
  Animator& GetAnimator() { return *gameObject().GetComponent<Animator>(); }
};

// Has nothing to do with root motion; must not stop the animator from moving the object.
class Bystander : public Component {
 public:
  int updates = 0;
  void Update() override { updates++; }
};

class AnimatorTest : public EngineTest {
 protected:
  ~AnimatorTest() override { ShutDown(); }

  // The object belongs to the scene and the caller gets a reference to its animator. The
  // controller is in its default state as soon as this returns, without a frame being stepped. One
  // test may spawn several objects, all named "Hero".
  Animator& Spawn(const std::string& controller, Vec3 position = {0, 0, 0},
                  Quat rotation = IdentityQuat()) {
    GameObject& o = scene().CreateObject("Hero");
    o.transform().SetPosition(position);
    o.transform().SetRotation(rotation);
    Animator& a = o.AddComponent<Animator>();
    a.SetController(controller);
    return a;
  }
  // Registers a controller written in the test under `name`.
  void Define(const std::string& name, const char* text) {
    // A failed ASSERT here leaves only this helper. The calling test goes on with the name
    // unregistered, so the printed error is the one to read first.
    std::string error;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(text), name, name, error);
    ASSERT_NE(c, nullptr) << error;
    engine().animation().Register(std::move(c));
  }
  // Errors are not counted, so a controller that failed to load does not show up in this number.
  int Warnings() {
    int n = 0;
    for (const auto& line : logLines().Lines())
      n += line.level == LogLevel::Warning;
    return n;
  }
};

TEST_F(AnimatorTest, BoolTransitionsBlendBetweenStates) {
  Animator& a = Spawn("Player");
  EXPECT_TRUE(a.IsInState("Grounded"));
  EXPECT_TRUE(a.GetBool("OnGround"));  // default from the file
  Frames(1);
  a.SetBool("OnGround", false);
  Frames(1);
  // The target becomes the current state on the very frame the transition fires. The state being
  // left is kept as the previous one until the blend ends, and the weight belongs to the new
  // state, rising from 0 to 1.
  EXPECT_EQ(a.CurrentStateName(), "Airborne");
  ASSERT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.PreviousState().state, a.controller()->FindState("Grounded"));
  EXPECT_FLOAT_EQ(a.BlendWeight(), 0.0f);
  Frames(3);  // 0.05 s into a 0.1 s blend
  EXPECT_NEAR(a.BlendWeight(), 0.5f, 1e-3f);
  // Seven frames after the switch are about 0.117 s, past the 0.1 s blend, so the weight rests at
  // exactly 1.
  Frames(4);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.BlendWeight(), 1.0f);

  a.SetBool("OnGround", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Grounded"));
}

TEST_F(AnimatorTest, AnyTransitionsWinAndDoNotRestartTheirOwnTarget) {
  Animator& a = Spawn("Player");
  a.SetBool("InAttack", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Attack"));
  a.SetBool("GotHitChar", true);  // from any state, before the Attack exit
  Frames(1);
  EXPECT_TRUE(a.IsInState("GotHit"));
  Frames(10);
  EXPECT_TRUE(a.IsInState("GotHit"));
  // GotHit was entered at time 0 and then ran ten frames: 0.167 s of 0.7 s gives about 0.24.
  // Restarting on each frame while the bool is held would leave it at 0.
  EXPECT_NEAR(a.NormalizedTime(), 10 * kDt / 0.7f, 1e-4f);  // not restarted while held

  a.SetBool("Death", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Death"));
  Frames(120);  // Death does not loop and GotHitChar, still true, cannot leave it
  EXPECT_TRUE(a.IsInState("Death"));
  // After two seconds the time of a non-looping state is held at 1, where a looping one would go
  // on counting.
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, FloatConditionsExitTimeAndSelfTransitions) {
  Define("Moves", R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Again", "type": "bool"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true},
               {"name": "Swing", "length": 0.5}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "when": [{"param": "Speed", "greater": 0.5}]},
      {"from": "Walk", "to": "Idle", "when": [{"param": "Speed", "less": 0.1}]},
      {"from": "Walk", "to": "Swing", "when": [{"param": "Speed", "greater": 2}]},
      {"from": "Swing", "to": "Idle", "exitTime": 0.9},
      {"from": "any", "to": "Walk", "when": [{"param": "Again", "is": true}],
       "canTransitionToSelf": true}]
  })");
  Animator& a = Spawn("Moves");
  // Each step sets the speed, runs its frames and then checks the state. Steps carry on from where
  // the last one ended, so their order matters.
  struct Step {
    float speed;
    int frames;
    const char* state;
  };
  // Swing is entered at time 0 by the step with speed 3. After 26 more frames it is at 0.867 of
  // its length and after 28 at 0.933. Frame 27 would land on the 0.9 threshold itself, where
  // rounding decides, so the table does not check there.
  const std::vector<Step> steps = {
      {0.5f, 1, "Idle"},  // "greater" is strict
      {0.6f, 1, "Walk"},  {0.3f, 5, "Walk"},  // between the thresholds nothing changes
      {0.05f, 1, "Idle"}, {0.6f, 1, "Walk"},  {3.0f, 1, "Swing"},
      {0.0f, 26, "Swing"},  // 26 frames: 0.433 s, below 0.9 of 0.5 s
      {0.0f, 2, "Idle"},    // 0.467 s: past it
  };
  for (const Step& s : steps) {
    a.SetFloat("Speed", s.speed);
    Frames(s.frames);
    EXPECT_EQ(a.CurrentStateName(), s.state) << "speed " << s.speed << " after " << s.frames;
  }

  a.SetFloat("Speed", 0.6f);
  Frames(1);
  // A speed of 0.3 lies between the thresholds 0.1 and 0.5, so from here only "Again" can cause a
  // transition.
  a.SetFloat("Speed", 0.3f);
  a.SetBool("Again", true);  // this one may restart the state it is in, every frame
  Frames(5);
  EXPECT_TRUE(a.IsInState("Walk"));
  // Re-entering Walk on every frame puts its time back to 0. Without the self flag, five frames
  // would have advanced it.
  EXPECT_NEAR(a.NormalizedTime(), 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, LoopingNormalizedTimeCountsLoopsAtEverySpeed) {
  Define("Fast", R"({"defaultState": "Run",
    "states": [{"name": "Run", "length": 0.5, "loop": true, "speed": 2}]})");
  Animator& walk = Spawn("Player");
  Animator& run = Spawn("Fast");
  run.SetSpeed(1.5f);
  Seconds(2.5);
  EXPECT_NEAR(walk.NormalizedTime(), 2.5f, 1e-3f);
  // Animator speed and state speed multiply: 2.5 s × 1.5 × 2 is 7.5 s of state time, or 15 loops
  // of 0.5 s. The value is not wrapped to the range 0 to 1, so whole loops can be read from it.
  EXPECT_NEAR(run.NormalizedTime(), 2.5f * 1.5f * 2 / 0.5f, 1e-2f);
  EXPECT_NEAR(walk.CurrentState().time, 2.5f, 1e-3f);
}

TEST_F(AnimatorTest, DampedSetFloatConvergesWithoutOvershoot) {
  Animator& a = Spawn("Player");
  float previous = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // The damped form moves the value by the time step passed in, once per call. No engine frames
    // run in this test, so the loop alone drives it.
    a.SetFloat("Forward", 1.0f, 0.1f, kDt);
    const float v = a.GetFloat("Forward");
    EXPECT_GE(v, previous) << frame;
    EXPECT_LE(v, 1.0f) << frame;
    previous = v;
    if (frame == 5) {
      EXPECT_GT(v, 0.3f);  // 0.1 s in: well on its way
    }
  }
  EXPECT_NEAR(previous, 1.0f, 1e-3f);
  // Back down, then a plain set stops the damping on the spot.
  for (int frame = 0; frame < 3; ++frame) a.SetFloat("Forward", 0.0f, 0.1f, kDt);
  EXPECT_GT(a.GetFloat("Forward"), 0.0f);
  EXPECT_LT(a.GetFloat("Forward"), 1.0f);
  a.SetFloat("Forward", 0.25f);
  EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.25f);
  float velocity = 0;
  // The expected value is computed with zero starting velocity. If the plain set had kept the
  // speed of the earlier descent, the next damped step would come out lower than this.
  const float fromRest = SmoothDamp(0.25f, 1.0f, velocity, 0.1f, kDt);
  a.SetFloat("Forward", 1.0f, 0.1f, kDt);
  EXPECT_FLOAT_EQ(a.GetFloat("Forward"), fromRest);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerName) {
  Animator& a = Spawn("Player");
  a.SetFloat("Sprint", 1);
  a.SetFloat("Sprint", 2, 0.1f, kDt);
  EXPECT_EQ(a.GetFloat("Sprint"), 0.0f);
  a.SetBool("Forward", true);  // a float, not a bool
  EXPECT_FALSE(a.GetBool("Forward"));
  // The refused SetBool must not have written to the float, which still reads its starting value
  // of 0.
  EXPECT_EQ(a.GetFloat("Forward"), 0.0f);
  // "Sprint" is used three times and "Forward" twice as a bool, yet each name is reported once,
  // which makes two.
  EXPECT_EQ(Warnings(), 2);
  EXPECT_TRUE(logLines().Contains("Animator controller \"Player\" has no parameter \"Sprint\""));
  EXPECT_TRUE(logLines().Contains("parameter \"Forward\" is a float, not a bool"));
}

TEST_F(AnimatorTest, AnimatorWithABrokenControllerStaysInert) {
  Animator& a = Spawn("Nobody");
  Frames(3);
  // With no controller the getters give empty answers: null, an empty name and zero motion.
  EXPECT_EQ(a.controller(), nullptr);
  EXPECT_EQ(a.CurrentStateName(), "");
  EXPECT_EQ(a.DeltaPosition(), Vec3(0, 0, 0));
  a.SetFloat("Forward", 1);
  EXPECT_EQ(Warnings(), 0);  // the load error already said it
  EXPECT_TRUE(logLines().Contains("Animator controller \"Nobody\" cannot be loaded"));
}

TEST_F(AnimatorTest, FieldsComeFromTemplateFiles) {
  const Prefab& p = engine().assets().RegisterPrefab("Walker", nlohmann::json::parse(R"({
    "name": "Walker",
    "components": [{"type": "Animator", "controller": "Enemy", "speed": 2,
                    "applyRootMotion": false}]})"));
  GameObject* o = scene().Instantiate(p, {0, 0, 0}, IdentityQuat());
  ASSERT_NE(o, nullptr);
  Animator* a = o->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controllerName(), "Enemy");
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(a->speed(), 2.0f);
  EXPECT_FALSE(a->applyRootMotion());
  EXPECT_EQ(engine().animation().RunningCount(), 1u);
}

// ---- Root motion ----

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacing) {
  struct Case {
    const char* label;
    float yaw;
    Vec3 expected;  // after one second at Forward = 1
  };
  const std::vector<Case> cases = {
      {"facing +Z", 0, {0, 0, 0.06f}},
      {"facing +X", 90, {0.06f, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case gets its own object, started away from the origin so that motion must be added to
    // the position and not replace it.
    Animator& a = Spawn("Player", {1, 0, 2}, Euler(0, c.yaw, 0));
    a.gameObject().AddComponent<Bystander>();
    a.SetFloat("Forward", 1);
    Seconds(1.0);
    const Vec3 moved = a.transform().Position() - Vec3(1, 0, 2);
    EXPECT_NEAR(moved.x, c.expected.x, 1e-4f) << c.label;
    EXPECT_NEAR(moved.y, 0, 1e-6f) << c.label;
    EXPECT_NEAR(moved.z, c.expected.z, 1e-4f) << c.label;
    // Velocity is per second and DeltaPosition per frame: 0.06 units per second is 0.001 units in
    // one frame.
    EXPECT_NEAR(Magnitude(a.Velocity()), 0.06f, 1e-4f) << c.label;
    EXPECT_NEAR(Magnitude(a.DeltaPosition()), 0.06f * kDt, 1e-6f) << c.label;
    a.gameObject().SetActive(false);
  }
}

TEST_F(AnimatorTest, AngularRootMotionTurnsTheObject) {
  // The forward velocity names no parameter and so applies in full, while the turn is scaled by
  // Turn: at 1 it is 90 degrees per second.
  Define("Turner", R"({"parameters": [{"name": "Turn", "type": "float"}],
    "defaultState": "Move",
    "states": [{"name": "Move", "loop": true,
                "rootMotion": [{"velocity": [0, 0, 1]},
                               {"param": "Turn", "angularVelocity": 90}]}]})");
  Animator& a = Spawn("Turner");
  a.SetFloat("Turn", 1);
  Seconds(1.0);
  EXPECT_NEAR(a.transform().EulerAngles().y, 90.0f, 0.05f);
  // Close to a quarter circle of radius 2/pi, give or take the frame steps.
  EXPECT_NEAR(a.transform().Position().x, 2 / 3.14159265f, 0.012f);
  EXPECT_NEAR(a.transform().Position().z, 2 / 3.14159265f, 0.012f);
  // Each frame moves along the heading it had before that frame's turn, which favours z over x.
  // The offset is about half a frame of travel, 1/120 or 0.008, and fits the 0.012 tolerance
  // above.
  EXPECT_LT(a.transform().Position().x, a.transform().Position().z);  // it turned as it went
}

TEST_F(AnimatorTest, RootMotionBlendsWhileStatesCrossfade) {
  Animator& a = Spawn("Player");
  a.SetFloat("Forward", 1);
  Frames(2);
  const float full = 0.06f * kDt;
  EXPECT_NEAR(a.DeltaPosition().z, full, 1e-7f);
  a.SetBool("OnGround", false);  // Airborne has no root motion
  // The first of these frames switches state and three more bring the 0.1 s blend to half, so the
  // motion lies between none and full. Four further frames take it past the end.
  Frames(4);
  EXPECT_GT(a.DeltaPosition().z, 0.0f);
  EXPECT_LT(a.DeltaPosition().z, full);
  Frames(4);
  EXPECT_EQ(a.DeltaPosition(), Vec3(0, 0, 0));
}

TEST_F(AnimatorTest, HandlerTakesOverRootMotion) {
  Animator& a = Spawn("Player");
  auto& taker = a.gameObject().AddComponent<RootMotionTaker>();
  a.gameObject().AddComponent<Bystander>();
  a.SetFloat("Forward", 1);
  Frames(30);
  EXPECT_EQ(taker.calls, 30);
  EXPECT_NEAR(taker.received.z, 0.03f, 1e-5f);  // half a second of motion, handed over
  // The handler only records the motion, so the object stays put: having a handler is enough to
  // stop the animator from applying it.
  EXPECT_EQ(a.transform().Position(), Vec3(0, 0, 0));

  taker.SetEnabled(false);  // no handler left: the animator moves the object again
  Frames(30);
  EXPECT_EQ(taker.calls, 30);
  // Only the second half second shows up in the position. Motion handed to the handler earlier is
  // not applied afterwards.
  EXPECT_NEAR(a.transform().Position().z, 0.03f, 1e-5f);

  a.SetApplyRootMotion(false);
  Frames(10);
  EXPECT_NEAR(a.transform().Position().z, 0.03f, 1e-5f);
  EXPECT_NEAR(a.DeltaPosition().z, 0.06f * kDt, 1e-7f);  // still computed for scripts
}

TEST_F(AnimatorTest, DisabledAnimatorFreezes) {
  Animator& a = Spawn("Player");
  auto& taker = a.gameObject().AddComponent<RootMotionTaker>();
  a.SetFloat("Forward", 0.5f);
  Frames(30);
  // This is a copy, so it keeps the time at which the animator was disabled while the live
  // playback can change.
  const Animator::Playback before = a.CurrentState();
  a.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(a.CurrentState().time, before.time);
  EXPECT_EQ(a.GetFloat("Forward"), 0.5f);
  EXPECT_TRUE(a.IsInState("Grounded"));
  // The handler itself is still enabled, but a disabled animator does not call it. The delta is
  // also cleared, so scripts do not go on reading the last frame's motion.
  EXPECT_EQ(taker.calls, 30);
  EXPECT_EQ(a.DeltaPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(engine().animation().RunningCount(), 0u);

  a.SetEnabled(true);  // carries on from where it stopped
  Frames(6);
  EXPECT_NEAR(a.CurrentState().time, before.time + 6 * kDt, 1e-5f);
  EXPECT_EQ(taker.calls, 36);
}

TEST_F(AnimatorTest, PausedGameGivesNoMotionButParametersStillSwitchStates) {
  Animator& a = Spawn("Player");
  auto& taker = a.gameObject().AddComponent<RootMotionTaker>();
  a.SetFloat("Forward", 1);
  Frames(10);
  const Vec3 received = taker.received;
  engine().time().SetTimeScale(0);
  // The state time is read after two paused frames, so comparing it with ten frames below shows
  // that these two added nothing.
  Frames(2);
  const float time = a.CurrentState().time;
  a.SetBool("InAttack", true);
  Frames(5);
  EXPECT_TRUE(a.IsInState("Attack"));
  // The condition on "InAttack" needs no time to pass, so the state switches, but Attack then
  // stays at its first moment.
  EXPECT_EQ(a.NormalizedTime(), 0.0f);
  EXPECT_EQ(a.DeltaPosition(), Vec3(0, 0, 0));
  // Frame time is zero here, and dividing a zero delta by it would give NaN, which compares
  // unequal to everything and would fail this check.
  EXPECT_EQ(a.Velocity(), Vec3(0, 0, 0));
  // Ten running frames plus two and five paused ones make 17 calls, the last seven with zero
  // motion.
  EXPECT_EQ(taker.calls, 17);  // handlers still hear from the animator while paused
  EXPECT_EQ(taker.received, received);
  EXPECT_NEAR(time, 10 * kDt, 1e-5f);  // no state time passed while paused
}

}  // namespace
}  // namespace rb::test
