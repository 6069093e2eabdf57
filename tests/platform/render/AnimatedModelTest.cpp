/*
 * Runs an animated rig inside the engine and compares its pose with values worked out by hand from
 * the animator's time. The fixture registers a model and a controller, both called "Rig"; Spawn
 * then builds a dormant object, lets the test configure it and wakes it. From there the tests set
 * parameters, advance frames and read the local pose, node matrices or an attached child. Animator
 * state decides the clip and phase, and the pose must match that state within the same frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RigPoses.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

constexpr int kRoot = kRigRoot;
constexpr int kArm = kRigArm;

// Poses through the engine: Animator states drive an AnimatedModel in the Animate point.
class AnimatedModelTest : public EngineTest {
 protected:
  AnimatedModelTest() {
    engine().Get<RenderAssets>().Register(Rig());
    std::string error;
    // Lift's state lasts 0.5 s while its clip lasts 1 s, so the tests can tell whether a clip is
    // stretched to the length of its state. Swing to Lift blends over 0.5; Swing to Grounded names
    // no blend.
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Forward", "type": "float"}, {"name": "Go", "type": "bool"},
                     {"name": "Walk", "type": "bool"}],
      "defaultState": "Swing",
      "states": [{"name": "Swing", "length": 1, "loop": true},
                 {"name": "Lift", "length": 0.5},
                 {"name": "Grounded", "loop": true}],
      "transitions": [{"from": "Swing", "to": "Lift", "when": [{"param": "Go", "is": true}],
                       "blend": 0.5},
                      {"from": "Swing", "to": "Grounded", "when": [{"param": "Walk", "is": true}]}]
    })"),
                                                   "Rig", "Rig", error);
    EXPECT_NE(controller, nullptr) << error;
    engine().animation().Register(std::move(controller));
  }
  // Called here, ShutDown runs before this fixture's members and its EngineTest base are
  // destroyed.
  ~AnimatedModelTest() override { ShutDown(); }

  // An object drawing the rig, with an animator and an AnimatedModel (set up by `setup`
  // before it wakes), and a "Hand" child.
  AnimatedModel& Spawn(std::function<void(AnimatedModel&)> setup = {}) {
    GameObject& o = scene().CreateDormant("Hero");
    GameObject& hand = scene().CreateDormant("Hand", &o.transform());
    std::string error;
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.model = const_cast<Model*>(engine().Get<RenderAssets>().FindModel("Rig", error));
    o.AddComponent<Animator>().SetController("Rig");
    auto& animated = o.AddComponent<AnimatedModel>();
    // Assigned before the callback so that setup may already use hand(). The animator pointer is
    // set only after waking, so animator() must not be used inside setup.
    m_hand = &hand.transform();
    if (setup) setup(animated);
    scene().BringToLife(o);
    m_animator = o.GetComponent<Animator>();
    return animated;
  }
  // Null until Spawn has run, and not to be used once a test has destroyed that component.
  Animator& animator() { return *m_animator; }
  Transform& hand() { return *m_hand; }

 private:
  Animator* m_animator = nullptr;
  Transform* m_hand = nullptr;
};

// Swing keys: 0 at phase 0, 90 at phase 0.5, 0 at phase 1.
float SwingDegrees(float phase) { return phase < 0.5f ? 180 * phase : 180 * (1 - phase); }

TEST_F(AnimatedModelTest, FollowsTheStatesNormalizedTimeAndWrapsLoops) {
  AnimatedModel& a = Spawn();
  // The counts add up to 15, 39, 75 and 105 frames at 60 a second. At 1.25 the phase is 0.25,
  // which expects 180 * 0.25 = 45 degrees.
  for (int frames : {15, 24, 36, 30}) {  // through 0.25, 0.65, 1.25 (wrapped) and 1.75
    Frames(frames);
    const float t = animator().NormalizedTime();
    ASSERT_TRUE(a.HasPose());
    // This frame's time, not the last one's: posing runs after the animator advanced.
    EXPECT_NEAR(XDegrees(a.LocalPose()[kArm].rotation), SwingDegrees(t - std::floor(t)), 1e-2f)
        << "normalized time " << t;
  }
  EXPECT_GT(animator().NormalizedTime(), 1.0f);
  // Column 3 of the matrix is the node's position: the root at y = 1 plus the arm's offset of 0.5.
  EXPECT_TRUE(VecNear(Vec3(a.NodeMatrix("Arm")[3]), {0, 1.5f, 0}, 1e-5f));
}

TEST_F(AnimatedModelTest, CrossFadesOverTheTransitionThenHoldsTheEnd) {
  AnimatedModel& a = Spawn();
  Frames(15);
  animator().SetBool("Go", true);
  Frames(13);  // about 0.2 s into the half-second blend
  ASSERT_TRUE(animator().IsInTransition());
  // 13 frames are about 0.22 s, or 0.43 of the blend. The bounds are loose, and the exact weight
  // is then read back and used for the expected pose.
  const float w = animator().BlendWeight();
  EXPECT_GT(w, 0.2f);
  EXPECT_LT(w, 0.6f);
  const Animator::Playback from = animator().PreviousState();
  const Animator::Playback to = animator().CurrentState();
  const float fromPhase = from.time - std::floor(from.time);  // Swing is 1 s long
  const float liftY = 2 * std::min(to.time / 0.5f, 1.0f);     // Lift: 0.5 s state, 1 s clip
  // Lift leaves the arm unturned, so just the outgoing share of the swing remains. For the height,
  // a weight of 0.4 with Lift at 0.2 s gives 0.6 * 0.5 + 0.4 * 0.8 = 0.62.
  EXPECT_NEAR(XDegrees(a.LocalPose()[kArm].rotation), (1 - w) * SwingDegrees(fromPhase), 1e-2f);
  EXPECT_NEAR(a.LocalPose()[kArm].translation.y, (1 - w) * 0.5f + w * liftY, 1e-4f);

  Seconds(2);  // Lift does not loop: it keeps its last pose
  EXPECT_FALSE(animator().IsInTransition());
  EXPECT_TRUE(VecNear(a.LocalPose()[kArm].translation, {0, 2, 0}, 1e-5f));
  EXPECT_NEAR(XDegrees(a.LocalPose()[kArm].rotation), 0, 1e-3f);
}

TEST_F(AnimatedModelTest, LocomotionStateBlendsItsCycleByTheParameter) {
  AnimatedModel& a = Spawn([](AnimatedModel& m) {
    // An entry reads state=clip; without one, Swing plays the clip of its own name.
    m.stateClips = {"Swing=Hop"};  // the default state now plays Hop
    m.blendState = "Grounded";
    m.blendParameter = "Forward";
    m.blendClips = {"Idle", "Walk", "Run"};
    m.blendThresholds = {0, 0.5f, 1};
  });
  Frames(40);  // Swing plays Hop, 0.67 into its cycle: past the hop
  EXPECT_TRUE(VecNear(a.LocalPose()[kRoot].translation, {0, 1, 4}, 1e-5f));

  animator().SetBool("Walk", true);
  // One frame is enough to arrive, as this transition has no blend time.
  Frames(1);
  ASSERT_TRUE(animator().IsInState("Grounded"));
  struct Case {
    float forward;
    float armY;
  };
  // The clips hold the arm at 1, 3 and 7 for thresholds 0, 0.5 and 1. A value between two
  // thresholds mixes those neighbours, so 0.75 gives halfway from 3 to 7, which is 5; values
  // outside the range, -1 and 3, take the end clips.
  for (const Case& c :
       std::vector<Case>{{0, 1}, {0.25f, 2}, {0.5f, 3}, {0.75f, 5}, {1, 7}, {-1, 1}, {3, 7}}) {
    animator().SetFloat("Forward", c.forward);
    Frames(1);
    EXPECT_NEAR(a.LocalPose()[kArm].translation.y, c.armY, 1e-4f) << "Forward " << c.forward;
    EXPECT_TRUE(VecNear(a.LocalPose()[kRoot].translation, {0, 1, 0}, 1e-5f));
  }
}

TEST_F(AnimatedModelTest, AttachTargetFollowsTheNodeAsDrawn) {
  AnimatedModel& a = Spawn([this](AnimatedModel& m) {
    m.attachNode = "Arm";
    m.attachTarget = &hand();
  });
  a.gameObject().GetComponent<MeshRenderer>()->center = {0, 0.2f, 0};
  Frames(30);  // half a swing: the arm at 90 degrees
  const Mat4 arm = a.NodeMatrix("Arm");
  // The hand is a child of the drawn object, so its local position shares the space of the node
  // matrix and needs just the renderer's 0.2 offset added.
  EXPECT_TRUE(VecNear(hand().LocalPosition(), Vec3(arm[3]) + Vec3(0, 0.2f, 0), 1e-5f));
  EXPECT_TRUE(SameRotation(hand().LocalRotation(), a.LocalPose()[kArm].rotation, 1e-4f));
  EXPECT_NEAR(XDegrees(hand().LocalRotation()), SwingDegrees(animator().NormalizedTime()), 1e-2f);
}

TEST_F(AnimatedModelTest, FollowsWhicheverAnimatorTheHierarchyNowGives) {
  AnimatedModel& a = Spawn();
  const auto armDegrees = [&a] { return XDegrees(a.LocalPose()[kArm].rotation); };
  const auto phaseOf = [](const Animator& animator) {
    const float t = animator.NormalizedTime();
    return t - std::floor(t);
  };
  Frames(15);
  ASSERT_GT(armDegrees(), 10.0f);

  scene().Destroy(&animator());
  // The second frame is the first one posed without the animator.
  Frames(2);  // gone at the end of the first frame
  EXPECT_NEAR(armDegrees(), 0, 1e-3f) << "no animator left: the rest pose";

  GameObject& rider = scene().CreateObject("Rider");
  Animator& above = rider.AddComponent<Animator>();
  above.SetController("Rig");
  Frames(20);
  a.transform().SetParent(&rider.transform(), false);
  Frames(1);
  EXPECT_NEAR(armDegrees(), SwingDegrees(phaseOf(above)), 1e-2f) << "the new parent's";

  Animator& own = a.gameObject().AddComponent<Animator>();
  own.SetController("Rig");
  Frames(6);
  EXPECT_NEAR(armDegrees(), SwingDegrees(phaseOf(own)), 1e-2f) << "its own, nearer one";
  // Guards the check before it: were the two swings close together, a match would not show which
  // animator was followed. Here they are roughly 18 and 81 degrees.
  ASSERT_GT(std::abs(SwingDegrees(phaseOf(own)) - SwingDegrees(phaseOf(above))), 10.0f);

  // The model is taken from the MeshRenderer, so removing that component leaves neither a model
  // nor a pose.
  scene().Destroy(a.gameObject().GetComponent<MeshRenderer>());
  Frames(2);
  EXPECT_FALSE(a.HasPose());
  EXPECT_EQ(a.model(), nullptr);
}

}  // namespace
}  // namespace rb::test
