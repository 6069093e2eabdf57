/*
 * Checks when the splash components hand over to the menu, by stopping just short of the expected
 * moment and then stepping past it. One component goes by the application's frame count, the other
 * by elapsed time.
 */
#include <gtest/gtest.h>

#include "ads/ADSControl.h"
#include "platform/core/GameObject.h"
#include "startup/Logo.h"
#include "startup/StartupFixture.h"

namespace rb::test {
namespace {

using SplashTest = StartupFixture;

TEST_F(SplashTest, LogoLoadsTheMenuInTheFrameTheAppReachesFrame180) {
  ASSERT_TRUE(engine().LoadSceneNow("LogoOnly"));
  Frames(Logo::kMenuFrame - 1);
  EXPECT_EQ(scene().name(), "LogoOnly");
  Frames(1);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(SplashTest, LogoStartedAfterFrame180LoadsTheMenuInItsFirstFrame) {
  // The count is the application's, not the scene's.
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  // Runs past the threshold before the logo exists, so the condition already holds on its first
  // frame.
  Frames(200);
  engine().LoadScene("LogoOnly");
  Frames(1);
  ASSERT_EQ(scene().name(), "LogoOnly");
  Frames(1);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(SplashTest, LogoLoadWaitsTwoAndAHalfSecondsWhateverTheFrameCount) {
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  Frames(300);
  engine().LoadScene("LogoLoadOnly");
  Frames(1);
  ASSERT_EQ(scene().name(), "LogoLoadOnly");
  // 2.4 seconds stays short of the limit, and 0.2 more makes 2.6, just past it.
  Seconds(2.4);
  EXPECT_EQ(scene().name(), "LogoLoadOnly");
  Seconds(0.2);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(SplashTest, TheGameSplashHoldsTheAdServiceThatOutlivesIt) {
  ASSERT_TRUE(engine().LoadSceneNow("Splash"));
  Frames(Logo::kMenuFrame);
  EXPECT_EQ(scene().name(), "Menu");
  // The splash scene is gone by now, so a live instance shows the service survived the change.
  ASSERT_NE(ADSControl::instance, nullptr);
  EXPECT_EQ(&ADSControl::instance->gameObject(), scene().Find("AdService"));
}

}  // namespace
}  // namespace rb::test
