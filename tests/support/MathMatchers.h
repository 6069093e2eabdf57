#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/math/Math.h"

namespace rb::test {

/// "(x, y, z)", for failure messages and traces.
std::string ToString(Vec3 v);

/// Passes when each component of `actual` lies within `eps` of `expected`; a failure names
/// both vectors. Use as EXPECT_TRUE(VecNear(...)) so that it reports the caller's line.
::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float eps);

/// Passes when `actual` carries forward and up to within `eps` of where `expected` carries
/// them: the same rotation, whichever sign either quaternion has.
::testing::AssertionResult SameRotation(Quat actual, Quat expected, float eps);

}  // namespace rb::test
