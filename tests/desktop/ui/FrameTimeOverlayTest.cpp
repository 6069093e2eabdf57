/*
 * Feeds known frame timings and draw call counts to the overlay and compares the text lines it
 * makes from their means.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/ui/FrameTimeOverlay.h"

namespace rb {
namespace {

// Takes milliseconds for readable cases and passes seconds on: 10 becomes 0.010.
FrameTimings Timings(double frameMs, double physicsMs, double agentsMs, double drawMs) {
  return {frameMs / 1000, physicsMs / 1000, agentsMs / 1000, drawMs / 1000};
}

TEST(FrameTimeOverlay, ShowsTheMeansOfTheLastFramesPhasesAndDrawCalls) {
  FrameTimeOverlay overlay;
  overlay.Add(Timings(10, 2, 1, 4), 30, 4);
  overlay.Add(Timings(20, 4, 0, 6), 40, 6);
  // Means of two frames: (10 + 20) / 2 = 15 ms, world calls (30 + 40) / 2 = 35, interface (4 + 6)
  // / 2 = 5, and their sum 40.
  EXPECT_EQ(overlay.Lines(),
            (std::vector<std::string>{"frame 15.00 ms", "physics 3.00 ms", "navigation 0.50 ms",
                                      "draw 5.00 ms", "draw calls 40 (world 35, interface 5)"}));
  // Only the last kFrames count: old spikes leave the figures.
  for (int i = 0; i < FrameTimeOverlay::kFrames; ++i) overlay.Add(Timings(1, 0, 0, 0.5), 2, 1);
  EXPECT_EQ(overlay.Lines()[0], "frame 1.00 ms");
  EXPECT_EQ(overlay.Lines()[4], "draw calls 3 (world 2, interface 1)");
}

}  // namespace
}  // namespace rb
