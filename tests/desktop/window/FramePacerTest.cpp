#include <gtest/gtest.h>

#include <vector>

#include "desktop/window/FramePacer.h"

namespace rb {
namespace {

constexpr double kFrame = FramePacer::kFrameSeconds;

// Frames stepped at each of `turns` (clock seconds), from a pacer started at 0.
std::vector<int> Steps(const std::vector<double>& turns,
                       int maxPerTurn = FramePacer::kMaxFramesPerTurn) {
  FramePacer pacer(kFrame, maxPerTurn);
  pacer.Restart(0);
  std::vector<int> steps;
  for (double t : turns) steps.push_back(pacer.FramesDue(t));
  return steps;
}

TEST(FramePacerTest, StepsSixtyFramesASecondWhateverTheDisplayRate) {
  struct Case {
    double hz;
    int turns;
  } cases[] = {{60, 60}, {144, 144}, {30, 30}, {50, 50}, {75, 75}};
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.Restart(0);
    int frames = 0;
    for (int i = 0; i < c.turns; ++i) frames += pacer.FramesDue(i / c.hz);
    // One second of turns is one second of frames, give or take the frame falling due now.
    EXPECT_NEAR(frames, 60, 1) << c.hz << " Hz";
    EXPECT_EQ(pacer.DroppedFrames(), 0) << c.hz << " Hz";
  }
}

TEST(FramePacerTest, VsyncJitterDoesNotDoubleUpFrames) {
  // Turns a millisecond early or late around each 1/60 s still step one frame each.
  std::vector<double> turns;
  for (int i = 0; i < 20; ++i) turns.push_back(i * kFrame + (i % 2 ? 0.001 : -0.001));
  turns[0] = 0;
  EXPECT_EQ(Steps(turns), std::vector<int>(20, 1));
}

TEST(FramePacerTest, WaitsUntilTheNextFrameIsDue) {
  FramePacer pacer;
  pacer.Restart(10);
  EXPECT_EQ(pacer.FramesDue(10), 1);
  EXPECT_DOUBLE_EQ(pacer.NextDue(), 10 + kFrame);
  EXPECT_EQ(pacer.FramesDue(10 + kFrame * 0.5), 0);
  EXPECT_EQ(pacer.FramesDue(10 + kFrame), 1);
  EXPECT_EQ(pacer.FramesDue(9), 0);  // a clock that went back steps nothing
}

TEST(FramePacerTest, ALongStallStepsACappedTurnAndDropsTheRest) {
  // A 2 s stall (a window drag, a breakpoint) is not paid back as 120 frames.
  FramePacer pacer;
  pacer.Restart(0);
  EXPECT_EQ(pacer.FramesDue(0), 1);
  EXPECT_EQ(pacer.FramesDue(2.0), FramePacer::kMaxFramesPerTurn);
  EXPECT_GT(pacer.DroppedFrames(), 100);
  // Afterwards the game goes on at its rate from where it is, without a second burst.
  EXPECT_EQ(pacer.FramesDue(2.0 + kFrame * 0.5), 0);
  EXPECT_EQ(pacer.FramesDue(2.0 + kFrame), 1);
  EXPECT_EQ(Steps({0, 0.5}, 2), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace rb
