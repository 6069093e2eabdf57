#pragma once

#include "desktop/ui/QuadBatch.h"

namespace rb {

/// Knob diameter as a fraction of the joystick base's (the smaller side of its rect).
inline constexpr float kJoystickKnobScale = 0.45f;

/// Where an on-screen joystick's knob sits for a finger and what the stick publishes.
struct JoystickReading {
  /// Knob centre minus base centre, pixels (y down); never past the travel radius.
  Vec2 knobOffset{0, 0};
  /// -1..1, right positive.
  float horizontal = 0;
  /// -1..1, up positive (the screen's y grows downward).
  float vertical = 0;
};

/// Travel radius of the knob in `base`: far enough that the knob's edge meets the base's.
float JoystickTravel(const PixelRect& base);

/// The knob follows `finger` from the centre of `base` and stops at the travel radius (the
/// finger may keep going: the direction still follows it, the deflection stays full).
JoystickReading ReadJoystick(const PixelRect& base, Vec2 finger);

}  // namespace rb
