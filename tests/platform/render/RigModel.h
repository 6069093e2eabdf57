#pragma once

#include "platform/render/TinyGlb.h"

namespace rb::test {

/// A two-node test rig: Root (1 m up) > Arm (0.5 m above it, carrying a one-triangle mesh).
/// Its turns are about X, which read the same on both sides of the loader's X mirror, so
/// expected values stay easy to write. Clips:
///   Swing  Arm turns 0 -> 90 -> 0 degrees about X over 2 s
///   Lift   Arm rises 0 -> 2 m over 1 s
///   Hop    Root jumps to z = 4 at 0.25 s of 0.5 (step keys)
///   Idle / Walk / Run   Arm held at y = 1 / 3 / 7
TinyGlb MakeRig();

inline constexpr int kRigRoot = 0;
inline constexpr int kRigArm = 1;

}  // namespace rb::test
