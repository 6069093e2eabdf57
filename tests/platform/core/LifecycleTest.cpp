/*
 * Follows components and objects through waking, frames, switching on and off, destruction and
 * scene loads. Recorder components append their hooks to a shared event list, which the tests
 * clear and compare around engine steps. Two timings run through the cases: in a live scene Awake,
 * OnEnable and OnDisable fire inside the call that switches or adds a component, while Start waits
 * for the next frame, and destruction and scene loads wait for the end of the current one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Events = std::vector<std::string>;

// Writes every hook it sees as "<label>.<hook>".
class Recorder : public Component {
 public:
  Recorder(Events* e, std::string l) : events(e), label(std::move(l)) {}
  Events* events = nullptr;
  std::string label;
  bool noteFixed = false;  // physics steps fall on some 1/60 s frames only; most tests skip them
  void Note(const char* hook) {
    if (events) events->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (noteFixed) Note("FixedUpdate");
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

Recorder& AddRecorder(GameObject& o, Events& events, std::string label) {
  return o.AddComponent<Recorder>(&events, std::move(label));
}

class LifecycleTest : public EngineTest {
 protected:
  // Teardown fires OnDisable and OnDestroy, which write to events. That member dies before the
  // base class does, so the engine has to go down here, while the list still exists.
  ~LifecycleTest() override { ShutDown(); }
  Events events;
};

TEST_F(LifecycleTest, FrameRunsHooksInTheDocumentedOrder) {
  // Components added while the scene is live wake at once, as instantiated ones do.
  GameObject& o = scene().CreateObject("A");
  AddRecorder(o, events, "a").noteFixed = true;
  EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable"}));
  events.clear();

  // 0.02 s frames take exactly one physics step each.
  engine().Step(0.02);
  EXPECT_EQ(events, (Events{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  events.clear();
  // Half a physics step: 0.01 s is less than 0.02 s, so FixedUpdate is left out, and Start does
  // not come again.
  engine().Step(0.01);  // no physics step due yet
  EXPECT_EQ(events, (Events{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, EveryAwakeOfALoadedSceneRunsBeforeAnyStart) {
  // The builder runs when the load is carried out, not here; it captures by reference, so events
  // must still exist then.
  engine().assets().RegisterScene("Two", [&](Scene& s) {
    AddRecorder(s.CreateObject("First"), events, "first");
    AddRecorder(s.CreateObject("Second"), events, "second");
    EXPECT_TRUE(events.empty());  // nothing wakes while the scene is built
  });
  engine().LoadScene("Two");
  Frames(1);  // the load happens at the end of this frame
  EXPECT_EQ(scene().name(), "Two");
  EXPECT_EQ(events, (Events{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
  events.clear();
  Frames(1);
  ASSERT_GE(events.size(), 2u);
  // Both objects were awake before either starts, so a Start may rely on what another object's
  // Awake has set up.
  EXPECT_EQ(events[0], "first.Start");
  EXPECT_EQ(events[1], "second.Start");
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  GameObject& parent = scene().CreateObject("Parent");
  parent.SetActive(false);
  GameObject& child = scene().CreateObject("Child", &parent.transform());
  AddRecorder(child, events, "child");
  Frames(3);
  EXPECT_TRUE(events.empty());
  // The child's own flag is still on; what counts for its hooks is the whole chain of parents.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  parent.SetActive(true);
  EXPECT_EQ(events, (Events{"child.Awake", "child.OnEnable"}));
  events.clear();
  Frames(1);
  EXPECT_EQ(events.front(), "child.Start");
  events.clear();
  parent.SetActive(false);
  EXPECT_EQ(events, (Events{"child.OnDisable"}));
  events.clear();
  parent.SetActive(true);  // Awake and Start run once only
  Frames(1);
  EXPECT_EQ(events, (Events{"child.OnEnable", "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  GameObject& o = scene().CreateObject("A");
  Recorder& r = AddRecorder(o, events, "a");
  r.SetEnabled(false);
  events.clear();
  Frames(2);
  EXPECT_EQ(events, (Events{}));
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(events, (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// A component without frame hooks, many of which sit between the ones that have them.
class Idle : public Component {};

TEST_F(LifecycleTest, AnUpdateThatSwitchesOrAddsComponentsTakesEffectWithinThePass) {
  struct Switcher : Recorder {
    using Recorder::Recorder;
    Recorder* off = nullptr;
    Recorder* on = nullptr;
    bool armed = false;
    void Update() override {
      Recorder::Update();
      // Acts once per arming: exchange reads the flag and clears it, so later frames do not add
      // another n.
      if (!std::exchange(armed, false)) return;
      off->SetEnabled(false);
      on->SetEnabled(true);
      // Adds to the set of components while the engine is walking it, a case where a plain loop
      // over a growing vector could break.
      AddRecorder(gameObject(), *events, "n");
    }
  };
  GameObject& first = scene().CreateObject("First");
  auto& switcher = first.AddComponent<Switcher>(&events, "s");
  for (int i = 0; i < 20; ++i) scene().CreateObject("Idle").AddComponent<Idle>();
  GameObject& later = scene().CreateObject("Later");
  switcher.off = &AddRecorder(later, events, "off");
  switcher.on = &AddRecorder(later, events, "on");
  // Switched off before its first frame, so this recorder still has its Start ahead of it when the
  // switcher enables it.
  switcher.on->SetEnabled(false);
  Frames(1);
  events.clear();

  switcher.armed = true;
  // The recorder labelled off comes later in the pass than s, yet gets neither Update nor
  // LateUpdate.
  Frames(1);
  // What it turned off gets nothing more; what it turned on or added waits for its Start.
  EXPECT_EQ(events, (Events{"s.Update", "off.OnDisable", "on.OnEnable", "n.Awake", "n.OnEnable",
                            "s.LateUpdate"}));
  events.clear();
  Frames(1);
  // The recorder n sits on the first object but runs after on, which sits on the last: here the
  // order follows when components were added, not which object holds them.
  EXPECT_EQ(events, (Events{"on.Start", "n.Start", "s.Update", "on.Update", "n.Update",
                            "s.LateUpdate", "on.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& parent = scene().CreateObject("Parent");
  GameObject& child = scene().CreateObject("Child", &parent.transform());
  AddRecorder(parent, events, "p");
  AddRecorder(child, events, "c");
  Frames(1);
  events.clear();

  // Handles turn false when their object is destroyed, where the plain references would dangle, so
  // the checks after the frame go through them.
  Handle<GameObject> p(&parent), c(&child);
  scene().Destroy(&parent);
  EXPECT_TRUE(p);  // still there until the frame ends
  Frames(1);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_EQ(scene().FindByPath("Parent"), nullptr);
  // The frame ran normally, then both went, children with their parent.
  EXPECT_EQ(events, (Events{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                            "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTimeAndWaitsWhilePaused) {
  GameObject& o = scene().CreateObject("Intro");
  Handle<GameObject> h(&o);
  scene().Destroy(&o, 5.0);
  Seconds(4.9);
  EXPECT_TRUE(h);
  // With the scale at 0, the 10 s add nothing to game time, which stands at about 4.9 s; the last
  // 0.2 s take it to 5.1 s, past the 5 s delay.
  engine().time().SetTimeScale(0);
  Seconds(10);
  EXPECT_TRUE(h);
  engine().time().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject& o = scene().CreateObject("A");
  Recorder& r = AddRecorder(o, events, "a");
  Handle<Component> h(&r);
  Frames(1);
  events.clear();
  scene().Destroy(&r);
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(events, (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
  GameObject& keep = scene().CreateObject("Service");
  AddRecorder(keep, events, "service");
  scene().DontDestroyOnLoad(keep);
  GameObject& drop = scene().CreateObject("Old");
  AddRecorder(drop, events, "old");
  engine().assets().RegisterScene("Next", [&](Scene& s) { AddRecorder(s.CreateObject("New"), events, "new"); });
  Frames(1);
  events.clear();

  // The call just queues the request; swapping at once could destroy objects whose hooks are still
  // on the call stack.
  engine().LoadScene("Next");
  EXPECT_EQ(scene().name(), "");  // not before the end of the frame
  Frames(1);
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_NE(scene().FindByPath("Service"), nullptr);
  EXPECT_EQ(scene().FindByPath("Old"), nullptr);
  EXPECT_NE(scene().FindByPath("New"), nullptr);
  // The frame's ordinary hooks come first in the list, so the last four entries show the swap: the
  // old scene is taken down before the new one wakes.
  Events tail(events.end() - 4, events.end());
  EXPECT_EQ(tail, (Events{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
  events.clear();
  Frames(1);  // the survivor keeps running and is not started again
  // The new object runs ahead of the survivor here, although the survivor was created first.
  EXPECT_EQ(events, (Events{"new.Start", "new.Update", "service.Update", "new.LateUpdate", "service.LateUpdate"}));
}

TEST_F(LifecycleTest, BrokenSceneLoadKeepsTheCurrentScene) {
  GameObject& o = scene().CreateObject("Here");
  // The failure shows when the queued load is carried out, so a frame has to pass before the log
  // is checked.
  engine().LoadScene("../../etc/passwd");
  Frames(1);
  EXPECT_EQ(scene().FindByPath("Here"), &o);
  EXPECT_TRUE(logLines().Contains("cannot be loaded"));
}

TEST_F(LifecycleTest, LookupsByNameTagAndHierarchy) {
  GameObject& root = scene().CreateObject("Canvas");
  GameObject& window = scene().CreateObject("PauseWindow", &root.transform());
  GameObject& slider = scene().CreateObject("MusicSlider", &window.transform());
  slider.SetTag("Slider");
  // The window in the middle gets no recorder, so searches from it must move up to the root or
  // down to the slider.
  Recorder& onRoot = AddRecorder(root, events, "root");
  Recorder& onSlider = AddRecorder(slider, events, "slider");

  EXPECT_EQ(scene().Find("Canvas/PauseWindow/MusicSlider"), &slider);
  EXPECT_EQ(scene().Find("MusicSlider"), &slider);
  EXPECT_EQ(scene().FindWithTag("Slider"), &slider);
  EXPECT_EQ(slider.GetComponentInParent<Recorder>(), &onSlider);
  EXPECT_EQ(window.GetComponentInParent<Recorder>(), &onRoot);
  EXPECT_EQ(window.GetComponentInChildren<Recorder>(), &onSlider);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);

  window.SetActive(false);
  EXPECT_EQ(scene().Find("MusicSlider"), nullptr);  // finds skip inactive objects
  EXPECT_EQ(scene().FindWithTag("Slider"), nullptr);
  EXPECT_EQ(scene().FindByPath("Canvas/PauseWindow/MusicSlider"), &slider);
  // The root is still active and its own recorder is found; passing true, as below, is needed to
  // reach inside the inactive window.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onRoot);
  EXPECT_EQ(window.GetComponentInChildren<Recorder>(true), &onSlider);
  EXPECT_EQ(slider.Path(), "Canvas/PauseWindow/MusicSlider");
}

TEST_F(LifecycleTest, ReparentingUpdatesActivity) {
  GameObject& off = scene().CreateObject("Off");
  off.SetActive(false);
  GameObject& o = scene().CreateObject("O");
  o.transform().SetParent(&off.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  o.transform().SetParent(nullptr);
  // The object's own flag was on throughout, so leaving the inactive parent is enough to make it
  // active again.
  EXPECT_TRUE(o.activeInHierarchy());
  // A parent below the object itself would make a loop.
  GameObject& child = scene().CreateObject("Child", &o.transform());
  // The call is refused and the object stays at the top level; a loop would leave a walk up the
  // parents without an end.
  o.transform().SetParent(&child.transform());
  EXPECT_EQ(o.transform().Parent(), nullptr);
}

}  // namespace
}  // namespace rb::test
