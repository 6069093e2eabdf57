/*
 * Steps the engine by frames of known length and compares its clocks with values worked out by
 * hand. The clocks are read from the test body between frames and, through a probe component, from
 * inside FixedUpdate and Update, where DeltaTime means different things. Together the tests cover
 * the cap on long frames, the carrying over of leftover time, the time scale and the frame count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Writes down what the clocks read inside each hook.
class ClockProbe : public Component {
 public:
  int fixedSteps = 0;
  std::vector<float> fixedDeltas;
  std::vector<double> fixedTimes;
  std::vector<float> updateDeltas;
  void FixedUpdate() override {
    fixedSteps++;
    fixedDeltas.push_back(engine().time().DeltaTime());
    fixedTimes.push_back(engine().time().GameTime());
  }
  // Adds one entry per call, so the vector's size also tells how many frames ran Update.
  void Update() override { updateDeltas.push_back(engine().time().DeltaTime()); }
};

class TimeTest : public EngineTest {
 protected:
  TimeTest() : probe(scene().CreateObject("Probe").AddComponent<ClockProbe>()) {}
  ~TimeTest() override { ShutDown(); }
  Time& time() { return engine().time(); }
  ClockProbe& probe;
};

TEST_F(TimeTest, LongFrameIsCappedAndRunsTheStepsThatFitTheCap) {
  engine().Step(0.5);
  // The cap applies to game time and DeltaTime, while the unscaled delta and the real-time clock
  // keep the full 0.5 s.
  EXPECT_DOUBLE_EQ(time().GameTime(), Time::kMaxFrameDelta);
  EXPECT_FLOAT_EQ(time().DeltaTime(), static_cast<float>(Time::kMaxFrameDelta));
  EXPECT_FLOAT_EQ(time().UnscaledDeltaTime(), 0.5f);
  EXPECT_DOUBLE_EQ(time().RealtimeSinceStartup(), 0.5);
  EXPECT_EQ(probe.fixedSteps, 16);  // floor(0.333 / 0.02)

  // The 0.0133 s left over is not lost: one more 0.01 s frame completes step 17.
  engine().Step(0.01);
  EXPECT_EQ(probe.fixedSteps, 17);
}

TEST_F(TimeTest, FixedUpdateSeesTheStepLengthAndItsOwnClock) {
  engine().Step(0.05);  // two steps, at 0.02 and 0.04
  ASSERT_EQ(probe.fixedSteps, 2);
  EXPECT_EQ(probe.fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
  // Each step reads its own moment, not the frame's end at 0.05.
  EXPECT_DOUBLE_EQ(probe.fixedTimes[0], 0.02);
  EXPECT_DOUBLE_EQ(probe.fixedTimes[1], 0.04);
  // Update, after the steps, reads the frame's own values again.
  ASSERT_EQ(probe.updateDeltas.size(), 1u);
  EXPECT_FLOAT_EQ(probe.updateDeltas[0], 0.05f);
  EXPECT_DOUBLE_EQ(time().GameTime(), 0.05);
  EXPECT_FALSE(time().InFixedStep());
}

TEST_F(TimeTest, StepsAreCountedSoLongRunsDoNotDrift) {
  Frames(600);  // ten seconds of 1/60 s frames
  // 10 s / 0.02 s = 500. Neither 1/60 nor 0.02 is exact in binary, so rounding errors piling up
  // over 600 frames could cost or add a step.
  EXPECT_EQ(probe.fixedSteps, 500);
  EXPECT_NEAR(time().GameTime(), 10.0, 1e-9);
}

TEST_F(TimeTest, TimeScaleZeroStopsTheGameClockButNotRealTime) {
  Frames(3);
  const int steps = probe.fixedSteps;
  const double game = time().GameTime();
  const double real = time().RealtimeSinceStartup();

  time().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(probe.fixedSteps, steps);
  // Compared exactly, since a stopped clock must not move even by a rounding error.
  EXPECT_EQ(time().GameTime(), game);
  EXPECT_EQ(time().DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time().UnscaledDeltaTime(), 1.0f / 60);
  EXPECT_NEAR(time().RealtimeSinceStartup(), real + 1.0, 1e-9);
  EXPECT_EQ(probe.updateDeltas.size(), 63u) << "Update still runs every frame";

  time().SetTimeScale(-2);  // negative means stopped, not backwards
  Frames(1);
  EXPECT_EQ(time().GameTime(), game);

  time().SetTimeScale(2);
  // 0.1 s at double speed is 0.2 s of game time, still below the cap, so only the scale shows in
  // the result.
  engine().Step(0.1);
  EXPECT_NEAR(time().GameTime(), game + 0.2, 1e-9);
  EXPECT_FLOAT_EQ(time().DeltaTime(), 0.2f);
}

TEST_F(TimeTest, FrameCountCountsFramesFromOne) {
  EXPECT_EQ(time().FrameCount(), 0);
  Frames(1);
  EXPECT_EQ(time().FrameCount(), 1);
  time().SetTimeScale(0);
  Frames(4);
  // 1 + 4 = 5: frames count even while the game clock stands still.
  EXPECT_EQ(time().FrameCount(), 5);
}

}  // namespace
}  // namespace rb::test
