#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/ui/LaidOutScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// A level's screen on the 1600 x 900 reference (one canvas unit a pixel): a pause button at
// the top centre, half over the look area that spreads over the right half under the HUD,
// a joystick in the lower left, and a window with a full-screen backdrop, closed at first.
class LaidOutScreenTest : public test::EngineTest {
 protected:
  LaidOutScreenTest() : screen(engine()) {
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    pause = &Widget<Button>(canvas, "Pause", {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, -60});
    look = &Widget<OnScreenControl>(canvas, "Look", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    look->kind = "swipe";
    stick = &Widget<OnScreenControl>(canvas, "Stick", {0, 0}, {0, 0}, {260, 260}, {190, 190});
    stick->kind = "joystick";
    window = &scene().CreateObject("Window", &canvas.transform());
    window->AddComponent<Image>();  // stretched over the screen: the backdrop
    ok = &Widget<Button>(*window, "Ok", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, {0, 0});
    window->SetActive(false);
    Frames(1);
  }

  template <class T>
  T& Widget(GameObject& parent, const char* name, Vec2 min, Vec2 max, Vec2 size, Vec2 at) {
    GameObject& o = scene().CreateObject(name, &parent.transform());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = min;
    r.anchorMax = max;
    r.sizeDelta = size;
    r.anchoredPosition = at;
    if constexpr (std::is_same_v<T, Button>) o.AddComponent<Image>();
    return o.AddComponent<T>();
  }
  std::vector<std::string> Focusable() {
    std::vector<std::string> names;
    for (const FocusCandidate& c : screen.FocusCandidates())
      names.push_back(c.widget->gameObject().name());
    return names;
  }

  LaidOutScreen screen;
  Button* pause = nullptr;
  Button* ok = nullptr;
  OnScreenControl* look = nullptr;
  OnScreenControl* stick = nullptr;
  GameObject* window = nullptr;
};

TEST_F(LaidOutScreenTest, TheLookAreaTakesOnlyThePressesNothingElseTakes) {
  // The pause button spans x 750..850 at the top; the look area starts at x 800.
  EXPECT_EQ(screen.HitAt({820, 40}).button, pause);
  EXPECT_EQ(screen.HitAt({780, 40}).button, pause);
  EXPECT_EQ(screen.HitAt({1200, 450}).control, look);
  EXPECT_EQ(screen.HitAt({190, 710}).control, stick);
  EXPECT_EQ(screen.HitAt({500, 450}).kind, UiHitKind::Nothing);
}

TEST_F(LaidOutScreenTest, HiddenControlsLetPressesThroughToWhatLiesUnderThem) {
  screen.SetControlsHidden(true);
  EXPECT_EQ(screen.HitAt({1200, 450}).kind, UiHitKind::Nothing);
  EXPECT_EQ(screen.HitAt({190, 710}).kind, UiHitKind::Nothing);
  EXPECT_EQ(screen.HitAt({820, 40}).button, pause);
}

TEST_F(LaidOutScreenTest, AWindowOverThePlayTakesTheFocusKeysFromTheGame) {
  EXPECT_EQ(Focusable(), std::vector<std::string>{"Pause"});
  EXPECT_FALSE(screen.MenuMode());  // the controls are within reach: arrows walk

  window->SetActive(true);
  screen.Invalidate();
  // Its backdrop covers the pause button and the controls.
  EXPECT_EQ(Focusable(), std::vector<std::string>{"Ok"});
  EXPECT_TRUE(screen.MenuMode());
  EXPECT_EQ(screen.HitAt({1200, 450}).kind, UiHitKind::Blocked);

  ok->interactable = false;  // greyed out: nothing to focus, so no menu either
  EXPECT_TRUE(Focusable().empty());
  EXPECT_FALSE(screen.MenuMode());
}

TEST_F(LaidOutScreenTest, RectsFollowTheScreenAndAreGoneWithTheirObject) {
  ASSERT_TRUE(screen.RectOf(*pause).has_value());
  EXPECT_EQ(*screen.RectOf(*pause), (UiRect{750, 10, 100, 100}));
  UiScreen wide;
  wide.width = 3200;
  wide.height = 1800;
  screen.SetScreen(wide);
  EXPECT_EQ(*screen.RectOf(*pause), (UiRect{1500, 20, 200, 200}));
  pause->gameObject().SetActive(false);
  screen.Invalidate();
  EXPECT_FALSE(screen.RectOf(*pause).has_value());
}

}  // namespace
}  // namespace rb
