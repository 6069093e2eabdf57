/*
 * Runs the installed front end on a small hidden window, checking the colour it draws for an empty
 * scene and when it takes the mouse pointer. Tests get the front end from Open, which fails the
 * test for an unexpected reason, and then skip if there is none.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/window/Window.h"
#include "desktop/window/WindowEvents.h"
#include "platform/app/AppServices.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"
#include "desktop/window/TestWindow.h"

namespace rb {
namespace {

// Searching backwards from position 0 can match only at the start, so this asks whether the reason
// begins with either text. Open reports other reasons as failures.
bool NoWindowHere(const std::string& why) {
  return why.rfind("no display", 0) == 0 || why.rfind("no OpenGL ES 3.0 context", 0) == 0;
}

class DesktopFrontEndTest : public test::EngineTest {
 protected:
  // The front end on a small hidden window, or null when this machine has none to give.
  DesktopFrontEnd* Open(std::string& why) {
    DesktopOptions o;
    o.width = 160;
    o.height = 90;
    o.hidden = true;
    o.sound = false;
    o.allowOffscreen = true;
    DesktopFrontEnd* frontEnd = DesktopFrontEnd::Install(engine(), o, why);
    if (!frontEnd && !NoWindowHere(why)) ADD_FAILURE() << why;
    return frontEnd;
  }
};

TEST_F(DesktopFrontEndTest, AFrameOfASceneWithNothingInItShowsTheCamerasSky) {
  std::string why;
  DesktopFrontEnd* frontEnd = Open(why);
  if (!frontEnd) RB_SKIP_WITHOUT_WINDOW(why);
  GameObject& eye = scene().CreateObject("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>().background = Color{0.2f, 0.4f, 0.6f, 1};
  Frames(2);
  EXPECT_EQ(frontEnd->FramesDrawn(), 2);

  const std::vector<std::uint8_t> pixels = frontEnd->Capture();
  ASSERT_EQ(pixels.size(), 160u * 90u * 4u);
  // The first, middle and last pixels start at bytes 0, 28800 and 57596, each a multiple of the
  // four bytes per pixel. The expected values are the sky's channels times 255: 0.2 gives 51, 0.4
  // gives 102, 0.6 gives 153.
  for (std::size_t at : {std::size_t{0}, pixels.size() / 2, pixels.size() - 4}) {
    EXPECT_NEAR(pixels[at], 51, 2) << at;
    EXPECT_NEAR(pixels[at + 1], 102, 2) << at;
    EXPECT_NEAR(pixels[at + 2], 153, 2) << at;
  }
  // The windowed run opens addresses through the desktop, not the headless log.
  EXPECT_NE(dynamic_cast<SystemAppServices*>(&engine().app()), nullptr);
}

TEST_F(DesktopFrontEndTest, TheCursorLockFollowsTheGameOnlyWhileTheWindowHasFocus) {
  std::string why;
  DesktopFrontEnd* frontEnd = Open(why);
  if (!frontEnd) RB_SKIP_WITHOUT_WINDOW(why);
  auto focus = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = frontEnd->window().Id();
    SDL_PushEvent(&e);
  };
  engine().app().SetCursorLocked(true);
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  Frames(1);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);  // the pointer stays the desktop's

  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  // The skip comes this late so that the focus-lost check above still runs under the offscreen
  // driver.
  if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen")
    GTEST_SKIP() << "the offscreen driver has no pointer to lock";
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
  engine().app().SetCursorLocked(false);
  Frames(1);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

}  // namespace
}  // namespace rb
