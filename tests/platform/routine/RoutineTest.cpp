/*
 * Checks when routines and scheduled calls resume and what ends them, by moving the engine in
 * small steps and comparing an event list. Runner's routines write to the same list as its Update
 * and LateUpdate, so the order within a frame shows as the order of entries. Guarded reports
 * through two fixture flags whether its frame was destroyed and whether it ran to its end. In the
 * test bodies Frames and Seconds drive the engine, while a co_awaited Seconds inside a routine
 * suspends that routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/routine/Routines.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Events = std::vector<std::string>;

// A component whose routines write what they reach.
class Runner : public Component {
 public:
  Events events;
  bool destroyed = false;

  // The parameters are taken by value because a coroutine copies them into its frame. A reference
  // to the caller's temporary would dangle after the first wait.
  Routine Steps(std::string name, std::vector<double> waits) {
    events.push_back(name + ":0");
    for (std::size_t i = 0; i < waits.size(); ++i) {
      co_await Seconds(waits[i]);
      events.push_back(name + ":" + std::to_string(i + 1));
    }
  }
  Routine Frames(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      events.push_back(name + "@" + std::to_string(engine().time().FrameCount()));
    }
  }
  Routine EndOfFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await EndOfFrame();
      events.push_back("eof@" + std::to_string(engine().time().FrameCount()));
    }
  }
  void Update() override { events.push_back("update@" + std::to_string(engine().time().FrameCount())); }
  void LateUpdate() override { events.push_back("late@" + std::to_string(engine().time().FrameCount())); }
};

// Marks a flag when its frame is destroyed: shows that a stopped routine's locals go away.
struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

// The tests that stop this routine then run 200 seconds, well past its wait of 100, so a routine
// that had survived would set finished.
Routine Guarded(bool* destroyed, bool* finished) {
  Guard g{destroyed};
  co_await Seconds(100);
  *finished = true;
}

class RoutineTest : public EngineTest {
 protected:
  // Guard writes through a pointer to the flags below when its routine's frame goes. The engine is
  // shut down here, while those members still exist, and not in the base destructor, which runs
  // after they are gone.
  ~RoutineTest() override { ShutDown(); }
  bool destroyed = false;
  bool finished = false;
  Runner& MakeRunner() { return scene().CreateObject("Runner").AddComponent<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("a", {1.0}));
  EXPECT_EQ(r.events, (Events{"a:0"}));
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndStandStillAtTimeScaleZero) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Steps("a", {1.0, 2.0}));
  // The wait of 1.0 is tested from both sides: 0.95 is too early, and 0.1 more makes 1.05.
  Seconds(0.95);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "a:1"), 0);
  r.events.clear();
  Seconds(0.1);
  EXPECT_NE(std::find(r.events.begin(), r.events.end(), "a:1"), r.events.end());

  engine().time().SetTimeScale(0);
  r.events.clear();
  Seconds(30);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "a:2"), 0);
  engine().time().SetTimeScale(1);
  // The second wait began near t = 1.0 and ends near 3.0. Game time stood at 1.05 during the
  // pause, so 2.05 more brings it to 3.10.
  Seconds(2.05);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "a:2"), 1);
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateEvenWhenPaused) {
  Runner& r = MakeRunner();
  engine().time().SetTimeScale(0);
  Frames(1);  // Start
  r.events.clear();
  r.StartRoutine(r.Frames("f", 2));
  Frames(2);
  // Frame 1 passed before the routine started, so its two waits end in frames 2 and 3, each time
  // between Update and LateUpdate.
  EXPECT_EQ(r.events, (Events{"update@2", "f@2", "late@2", "update@3", "f@3", "late@3"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStartedThisFrameWaitsForTheNextFrame) {
  Runner& r = MakeRunner();
  Frames(1);
  r.StartRoutine(r.Steps("z", {0.0}));
  EXPECT_EQ(r.events.back(), "z:0");
  r.events.clear();
  Frames(1);
  // A wait of zero still suspends: z:1 comes in frame 2 and not inside StartRoutine.
  EXPECT_EQ(r.events, (Events{"update@2", "z:1", "late@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndTwoWaitsTakeTwoFrames) {
  Runner& r = MakeRunner();
  Frames(1);
  r.events.clear();
  r.StartRoutine(r.EndOfFrames(2));
  Frames(2);
  EXPECT_EQ(r.events, (Events{"update@2", "late@2", "eof@2", "update@3", "late@3", "eof@3"}));
}

TEST_F(RoutineTest, StopByHandleDestroysTheRoutine) {
  Runner& r = MakeRunner();
  RoutineHandle h = r.StartRoutine(Guarded(&destroyed, &finished));
  EXPECT_TRUE(engine().routines().IsRunning(h));
  r.StopRoutine(h);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(engine().routines().IsRunning(h));
  r.StopRoutine(h);  // stale handle: nothing happens
  Seconds(200);
  EXPECT_FALSE(finished);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
  Runner& r = MakeRunner();
  r.StartRoutine(Guarded(&destroyed, &finished));
  r.gameObject().SetActive(false);
  EXPECT_TRUE(destroyed);
  // Activating the object again must not revive the routine, even after its wait would have ended.
  r.gameObject().SetActive(true);
  Seconds(200);
  EXPECT_FALSE(finished);
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectRefusesToStartARoutine) {
  Runner& r = MakeRunner();
  r.gameObject().SetActive(false);
  RoutineHandle h = r.StartRoutine(r.Steps("x", {1.0}));
  EXPECT_FALSE(h);
  // Calling Steps runs none of its body, otherwise "x:0" would be here although the start was
  // refused.
  EXPECT_TRUE(r.events.empty());
  EXPECT_TRUE(logLines().Contains("Routine not started"));
}

TEST_F(RoutineTest, DestroyingTheComponentEndsItsRoutines) {
  Runner& r = MakeRunner();
  r.StartRoutine(Guarded(&destroyed, &finished));
  scene().Destroy(&r);
  EXPECT_FALSE(destroyed);  // only at the end of the frame
  Frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine().routines().Count(), 0u);
}

class SelfStopper : public Component {
 public:
  int after = 0;
  Routine Run() {
    gameObject().SetActive(false);  // ends this very routine at its next wait
    after++;
    co_await NextFrame();
    after++;
  }
};

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectRunsOnToItsNextWaitOnly) {
  auto& s = scene().CreateObject("S").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  // The count is 1 because the body went on past SetActive to its co_await. The increment after
  // that wait is never reached.
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(engine().routines().Count(), 0u);
  Frames(3);
  EXPECT_EQ(s.after, 1);
}

TEST_F(RoutineTest, ScheduledCallsOnceAndRepeatingOnGameTime) {
  Runner& r = MakeRunner();
  int once = 0, repeat = 0;
  r.Invoke(1.0, [&] { once++; });
  // The first call is due at t = 2 and the next ones 3 apart, at 5 and 8.
  r.InvokeRepeating(2.0, 3.0, [&] { repeat++; });
  Seconds(1.05);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 0);
  Seconds(1.0);  // t = 2.05
  EXPECT_EQ(repeat, 1);
  engine().time().SetTimeScale(0);
  Seconds(20);
  EXPECT_EQ(repeat, 1);
  engine().time().SetTimeScale(1);
  Seconds(6.0);  // t = 8.05: calls at 5 and 8
  EXPECT_EQ(repeat, 3);
  EXPECT_EQ(once, 1);
  r.CancelInvokes();
  Seconds(10);
  EXPECT_EQ(repeat, 3);
}

TEST_F(RoutineTest, ScheduledCallsDieWithTheirComponent) {
  Runner& r = MakeRunner();
  int calls = 0;
  r.InvokeRepeating(0.5, 0.5, [&] { calls++; });
  Seconds(1.05);
  // Calls at 0.5 and 1.0. The extra 0.05 keeps the check clear of the exact due time.
  EXPECT_EQ(calls, 2);
  scene().Destroy(r.gameObject().GetComponent<Runner>());
  Seconds(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace rb::test
