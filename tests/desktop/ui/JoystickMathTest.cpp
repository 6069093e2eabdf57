#include <gtest/gtest.h>

#include <cmath>

#include "desktop/ui/JoystickMath.h"

namespace rb {
namespace {

// A 200 px base at (100, 300): centre (200, 400), travel 55 px (the knob is 90 px across).
const PixelRect kBase{100, 300, 200, 200};

TEST(JoystickMath, TheKnobFollowsTheFingerAndStopsAtTheEdgeOfTheBase) {
  EXPECT_FLOAT_EQ(JoystickTravel(kBase), 55);
  struct Case {
    Vec2 finger;
    Vec2 knob;
    float horizontal, vertical;
  } cases[] = {
      {{200, 400}, {0, 0}, 0, 0},
      {{255, 400}, {55, 0}, 1, 0},            // full right at the travel radius
      {{200, 372.5f}, {0, -27.5f}, 0, 0.5f},  // half up: the screen's y is down
      {{200, 900}, {0, 55}, 0, -1},           // far past the base: still full, not more
      {{400, 600},
       {55 / std::sqrt(2.0f), 55 / std::sqrt(2.0f)},
       1 / std::sqrt(2.0f),
       -1 / std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    const JoystickReading r = ReadJoystick(kBase, c.finger);
    EXPECT_NEAR(r.knobOffset.x, c.knob.x, 1e-3f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(r.knobOffset.y, c.knob.y, 1e-3f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(r.horizontal, c.horizontal, 1e-4f);
    EXPECT_NEAR(r.vertical, c.vertical, 1e-4f);
  }
}

TEST(JoystickMath, AFlatBaseUsesItsSmallerSide) {
  const JoystickReading r = ReadJoystick({0, 0, 400, 100}, {400, 50});
  EXPECT_FLOAT_EQ(r.knobOffset.x, JoystickTravel({0, 0, 400, 100}));
  EXPECT_FLOAT_EQ(r.horizontal, 1);
  EXPECT_EQ(ReadJoystick({0, 0, 0, 0}, {5, 5}).horizontal, 0);
}

}  // namespace
}  // namespace rb
