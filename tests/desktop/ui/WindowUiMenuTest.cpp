/*
 * Checks the menu through the pixels of the window and through SDL events. Each test opens the
 * front end and loads the menu; it then compares colours read back from a captured frame with the
 * rects the layout reports, or queues events and looks at which windows are active. Queued events
 * take effect only when a frame is stepped, so Frames stands between a push and the reading of its
 * outcome.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/input/SdlEvents.h"
#include "desktop/ui/CanvasDrawer.h"
#include "desktop/ui/UiWindowTesting.h"
#include "menu/MenuFixture.h"
#include "platform/input/TouchControls.h"

namespace rb {
namespace {

// The game's menu in a 480 x 270 window (a canvas unit is 0.3 pixels).
class WindowUiMenuTest : public test::MenuFixture {
 protected:
  GameObject& Object(const std::string& path) { return *scene().FindByPath("Canvas/" + path); }
};

TEST_F(WindowUiMenuTest, TheMainWindowsButtonsAreDrawnWhereTheirRectsSay) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadMenu();
  const test::Frame frame = test::Frame::Of(*frontEnd);
  int checked = 0;
  for (const char* name :
       {"PlayButton", "WeaponShopButton", "BoosterShopButton", "SettingsButton", "QuitButton"}) {
    GameObject& button = Object(std::string("MainWindow/") + name);
    // A button that is not shown has no face to sample. The count after the loop keeps the test
    // from passing on too few: at least four of the five names must have been compared.
    if (!button.activeInHierarchy()) continue;
    const UiRect r = test::RectOf(*frontEnd, button);
    ASSERT_GT(r.width, 10) << name;
    // Just inside each side (clear of the centred label) against just outside it.
    const float y = r.Center().y;
    // For a rect from x = 50 to 150 the inner samples fall at 58 and 142, and the outer ones at 46
    // and 154.
    const Color left = frame.At(r.x + 0.08f * r.width, y);
    const Color right = frame.At(r.Right() - 0.08f * r.width, y);
    EXPECT_GT(test::Frame::Distance(left, frame.At(r.x - 4, y)), 0.15f) << name;
    EXPECT_GT(test::Frame::Distance(right, frame.At(r.Right() + 4, y)), 0.15f) << name;
    EXPECT_LT(test::Frame::Distance(left, right), 0.1f) << name;  // one face, both sides
    checked++;
  }
  EXPECT_GE(checked, 4);
}

TEST_F(WindowUiMenuTest, ALockedLevelButtonIsDrawnDimmerThanAnOpenOne) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadMenu();  // a first start: level 1 open, level 2 locked
  Menu().OpenLevelSelectWindow();
  Frames(1);
  const test::Frame frame = test::Frame::Of(*frontEnd);
  // Samples near the top left of the button's face. The 0.08 added below demands a visible
  // difference: if the open button has a luminance of 0.50, the locked one must be under 0.42.
  auto face = [&](const char* name) {
    const UiRect r = test::RectOf(*frontEnd, Object(std::string("LevelSelectWindow/") + name));
    return test::Frame::Luminance(frame.At(r.x + 0.1f * r.width, r.y + 0.2f * r.height));
  };
  EXPECT_LT(face("Level2Button") + 0.08f, face("Level1Button"));
}

TEST_F(WindowUiMenuTest, AMouseClickOnPlayReachesItsHandler) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadMenu();
  const UiRect rect = test::RectOf(*frontEnd, Object("MainWindow/PlayButton"));
  const Vec2 play = rect.Center();
  // A point of its face clear of the label.
  auto face = [&] {
    return test::Frame::Luminance(
        test::Frame::Of(*frontEnd).At(rect.x + 0.1f * rect.width, rect.y + 0.3f * rect.height));
  };
  // The pointer is moved onto the button a frame earlier so that the baseline already has it
  // there; the darkening measured later then comes from the press alone.
  test::PushMouse(*frontEnd, SDL_MOUSEMOTION, play);
  Frames(1);
  const float hovered = face();
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONDOWN, play);
  Frames(1);
  EXPECT_FALSE(Active("Canvas/LevelSelectWindow"));  // a click is a press and a release
  EXPECT_LT(face() + 0.05f, hovered);                // held down: the pressed tint
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONUP, play);
  Frames(1);
  EXPECT_TRUE(Active("Canvas/LevelSelectWindow"));
  EXPECT_FALSE(Active("Canvas/MainWindow"));
  // The click that pressed the button must not reach the game as an attack as well.
  EXPECT_FALSE(engine().input().GetButton("Attack"));
}

TEST_F(WindowUiMenuTest, TabShowsTheFocusFrameAroundTheFirstButtonAndEnterPressesIt) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadMenu();
  SDL_Event tab = test::KeyEvent(SDLK_TAB, true);
  SDL_PushEvent(&tab);
  Frames(1);
  const Component* focused = frontEnd->ui()->input().focus().Focused();
  ASSERT_NE(focused, nullptr);
  const UiRect r = test::RectOf(*frontEnd, focused->gameObject());
  const test::Frame frame = test::Frame::Of(*frontEnd);
  // The frame hugs the rect from outside.
  EXPECT_LT(test::Frame::Distance(frame.At(r.Center().x, r.y - 1), kFocusFrameColour), 0.2f);
  EXPECT_LT(test::Frame::Distance(frame.At(r.x - 1, r.Center().y), kFocusFrameColour), 0.2f);

  // Only the key going down is queued, so the focused button has to act on the press without
  // waiting for a release.
  SDL_Event enter = test::KeyEvent(SDLK_RETURN, true);
  SDL_PushEvent(&enter);
  Frames(1);
  EXPECT_FALSE(Active("Canvas/MainWindow"));  // whatever it opened, the main window went
}

TEST_F(WindowUiMenuTest, F3ShowsTheFrameTimesInTheTopLeftCornerAndHidesThemAgain) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadMenu();
  const UiRect corner{4, 4, 100, 60};
  const test::Frame before = test::Frame::Of(*frontEnd);
  // Counts the corner's pixels that differ from the first capture. The corner gives 100 x 60 =
  // 6000 samples, so the panel must change more than 3000 of them.
  auto changed = [&](const test::Frame& f) {
    int n = 0;
    for (float y = corner.y; y < corner.Bottom(); y += 1)
      for (float x = corner.x; x < corner.Right(); x += 1)
        n += test::Frame::Distance(f.At(x, y), before.At(x, y)) > 0.1f;
    return n;
  };
  SDL_Event f3 = test::KeyEvent(SDLK_F3, true);
  SDL_PushEvent(&f3);
  Frames(2);
  EXPECT_TRUE(frontEnd->ui()->input().FrameTimesShown());
  EXPECT_GT(changed(test::Frame::Of(*frontEnd)), 100 * 60 / 2);  // the panel and its lines
  // SDL_PushEvent copies the event into the queue, so the same one can be pushed again. Afterwards
  // not one pixel of the corner may differ, which also means the menu behind it must look the same
  // in both captures.
  SDL_PushEvent(&f3);
  Frames(1);
  EXPECT_EQ(changed(test::Frame::Of(*frontEnd)), 0);
}

}  // namespace
}  // namespace rb
