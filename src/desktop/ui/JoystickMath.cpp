/*
 * Turns a finger position into a knob offset and two axis values, all measured against one travel
 * radius, so full deflection falls exactly where the knob stops.
 */
#include "desktop/ui/JoystickMath.h"

#include <algorithm>
#include <cmath>

namespace rb {

float JoystickTravel(const PixelRect& base) {
  return std::min(base.width, base.height) * 0.5f * (1 - kJoystickKnobScale);
}

JoystickReading ReadJoystick(const PixelRect& base, Vec2 finger) {
  JoystickReading r;
  const float travel = JoystickTravel(base);
  // An empty base gives no travel; the zero reading returned here avoids dividing by it.
  if (!(travel > 0)) return r;
  const Vec2 centre{base.x + base.width / 2, base.y + base.height / 2};
  Vec2 offset = finger - centre;
  const float length = std::hypot(offset.x, offset.y);
  if (length > travel) offset *= travel / length;
  r.knobOffset = offset;
  r.horizontal = std::clamp(offset.x / travel, -1.0f, 1.0f);
  r.vertical = std::clamp(-offset.y / travel, -1.0f, 1.0f);
  return r;
}

}  // namespace rb
