/*
 * Checks the advert countdown's text: 4.2 seconds shows 5 and 0.01 still shows 1, while zero or
 * less gives an empty string.
 */
#include <gtest/gtest.h>

#include "desktop/ui/AdvertDrawer.h"

namespace rb {
namespace {

TEST(AdvertDrawer, TheCountdownShowsWholeSecondsLeftRoundedUpAndNothingOnceRun) {
  const struct {
    double remaining;
    const char* shown;
  } cases[] = {{5, "5"}, {4.2, "5"}, {4.0, "4"}, {0.01, "1"}, {0, ""}, {-0.5, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(AdvertDrawer::CountdownText(c.remaining), c.shown) << c.remaining;
}

}  // namespace
}  // namespace rb
