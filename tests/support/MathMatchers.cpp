/*
 * Compares vectors and rotations within a tolerance and explains a mismatch in the failure text;
 * the rotation check is built on the vector one.
 */
#include "support/MathMatchers.h"

#include <cmath>

namespace rb::test {

// std::to_string prints six decimals, so two values closer than a millionth can look equal in a
// failure message.
std::string ToString(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float eps) {
  for (int i = 0; i < 3; ++i) {
    // In double and negated, as EXPECT_NEAR compares: a NaN anywhere fails.
    const double diff = std::abs(static_cast<double>(actual[i]) - static_cast<double>(expected[i]));
    if (!(diff <= static_cast<double>(eps)))
      return ::testing::AssertionFailure()
             << ToString(actual) << " vs " << ToString(expected) << ": component " << i
             << " differs by more than " << eps;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRotation(Quat actual, Quat expected, float eps) {
  // Where two perpendicular axes land fixes a rotation completely, so no third axis is needed, and
  // q and -q move both alike.
  const ::testing::AssertionResult forward = VecNear(actual * kForward, expected * kForward, eps);
  if (!forward) return ::testing::AssertionFailure() << "forward: " << forward.message();
  const ::testing::AssertionResult up = VecNear(actual * kUp, expected * kUp, eps);
  if (!up) return ::testing::AssertionFailure() << "up: " << up.message();
  return ::testing::AssertionSuccess();
}

}  // namespace rb::test
