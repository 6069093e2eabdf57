#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/ui/FakeUiScene.h"
#include "desktop/ui/PointerRouter.h"
#include "platform/input/TouchControls.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

constexpr std::int64_t kMouse = PointerRouter::kMouse;
constexpr std::int64_t kThumb = 11;
constexpr std::int64_t kFinger = 12;

// A screen of each kind of widget, placed by hand (pixels, y down):
//   Play button (100,100 200x80), a greyed-out Locked button beside it, Mute toggle,
//   Volume slider (400,100 400x40, 0..10), a movement joystick (0,600 200x200), a look swipe
//   area over the right half, a Jump action button on it, and a blocking panel.
class PointerRouterTest : public test::EngineTest {
 protected:
  PointerRouterTest() : router(engine().input()) {
    play = &Add<Button>("Play");
    Binding count;
    count.receiver = Handle<Component>(play);
    count.invoke = [this](Component&) { clicks++; };
    play->onClick.push_back(count);
    locked = &Add<Button>("Locked");
    locked->interactable = false;
    mute = &Add<Toggle>("Mute");
    volume = &Add<Slider>("Volume");
    volume->SetMaxValue(10);
    stick = &Add<OnScreenControl>("Stick");
    stick->kind = "joystick";
    stick->horizontalAxis = "Horizontal1";
    stick->verticalAxis = "Vertical1";
    look = &Add<OnScreenControl>("Look");
    look->kind = "swipe";
    look->horizontalAxis = "Horizontal";
    look->verticalAxis = "Vertical";
    jump = &Add<OnScreenControl>("JumpButton");
    jump->buttonName = "Jump";
    Frames(1);  // the widgets start running

    ui.AddButton({100, 100, 200, 80}, *play);
    ui.AddButton({320, 100, 60, 80}, *locked);
    ui.AddToggle({100, 300, 80, 80}, *mute);
    ui.AddSlider({400, 100, 400, 40}, *volume);
    ui.AddControl({0, 600, 200, 200}, *stick);
    ui.AddControl({800, 0, 800, 900}, *look);
    ui.AddControl({1400, 700, 100, 100}, *jump);
    ui.Add({100, 450, 200, 100}, UiHitKind::Blocked);
  }

  template <class T>
  T& Add(const char* name) {
    return scene().CreateObject(name).AddComponent<T>();
  }
  // What the game would read this frame.
  TouchControls& Published() {
    engine().input().Publish();
    return engine().input();
  }

  test::FakeUiScene ui;
  PointerRouter router;
  Button* play = nullptr;
  Button* locked = nullptr;
  Toggle* mute = nullptr;
  Slider* volume = nullptr;
  OnScreenControl* stick = nullptr;
  OnScreenControl* look = nullptr;
  OnScreenControl* jump = nullptr;
  int clicks = 0;
};

TEST_F(PointerRouterTest, AButtonIsPressedOnTheWayDownAndClickedOnReleaseOverIt) {
  EXPECT_TRUE(router.Down(ui, kMouse, {150, 120}, false));
  EXPECT_TRUE(router.IsPressed(*play));
  EXPECT_EQ(clicks, 0);
  router.Move(ui, kMouse, {280, 170});
  EXPECT_TRUE(router.Up(ui, kMouse, {280, 170}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(router.IsPressed(*play));
  EXPECT_EQ(router.GrabCount(), 0);
}

TEST_F(PointerRouterTest, EachPressThatTakesEffectIsHeardAsItsScenarioStep) {
  std::vector<std::string> steps;
  router.SetStepListener([&](const std::string& step) { steps.push_back(step); });
  router.Down(ui, kMouse, {150, 120}, false);
  router.Up(ui, kMouse, {150, 120});  // Play clicks
  router.Down(ui, kMouse, {330, 120}, false);
  router.Up(ui, kMouse, {330, 120});  // greyed out: nothing happens, nothing is heard
  router.Down(ui, kMouse, {120, 320}, false);
  router.Up(ui, kMouse, {120, 320});  // Mute flips off
  router.Down(ui, kMouse, {600, 120}, false);  // the slider's middle: 5 of 10
  router.Up(ui, kMouse, {600, 120});
  EXPECT_EQ(steps, (std::vector<std::string>{"click Play", "toggle Mute off", "slider Volume 5"}));
}

TEST_F(PointerRouterTest, SlidingOffAButtonLetsItGoWithoutAClickAndBackOnPressesItAgain) {
  router.Down(ui, kFinger, {150, 120}, true);
  router.Move(ui, kFinger, {150, 250});
  EXPECT_FALSE(router.IsPressed(*play));
  router.Move(ui, kFinger, {160, 130});
  EXPECT_TRUE(router.IsPressed(*play));
  router.Move(ui, kFinger, {340, 120});  // onto the neighbouring button: not this one
  EXPECT_FALSE(router.IsPressed(*play));
  EXPECT_TRUE(router.Up(ui, kFinger, {340, 120}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouterTest, PressesOnAGreyedOutButtonOrABlockingPanelAreTakenAndDoNothing) {
  EXPECT_TRUE(router.Down(ui, kMouse, {330, 120}, false));
  EXPECT_TRUE(router.Up(ui, kMouse, {330, 120}));
  EXPECT_TRUE(router.Down(ui, kMouse, {150, 500}, false));
  EXPECT_TRUE(router.Up(ui, kMouse, {150, 500}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Published().GetButton("Attack"));
}

TEST_F(PointerRouterTest, APressOnNothingIsTheWorldsAndATouchThereHoldsThePrimaryPointer) {
  EXPECT_FALSE(router.Down(ui, kMouse, {500, 500}, false));
  EXPECT_FALSE(router.Follows(kMouse));
  EXPECT_FALSE(router.Up(ui, kMouse, {500, 500}));
  EXPECT_FALSE(Published().GetButton(TouchControls::kPrimaryPointer));

  EXPECT_FALSE(router.Down(ui, kFinger, {500, 500}, true));
  EXPECT_TRUE(Published().GetButton(TouchControls::kPrimaryPointer));
  router.Up(ui, kFinger, {500, 500});
  EXPECT_TRUE(Published().GetButtonUp(TouchControls::kPrimaryPointer));
}

TEST_F(PointerRouterTest, AToggleFlipsOnReleaseAndASliderFollowsTheDragWithinItsRange) {
  const bool was = mute->isOn();
  router.Down(ui, kMouse, {120, 320}, false);
  EXPECT_EQ(mute->isOn(), was);
  router.Up(ui, kMouse, {120, 320});
  EXPECT_EQ(mute->isOn(), !was);

  router.Down(ui, kFinger, {500, 110}, true);  // a quarter of the way
  EXPECT_FLOAT_EQ(volume->value(), 2.5f);
  router.Move(ui, kFinger, {700, 600});  // off the slider, still dragging it
  EXPECT_FLOAT_EQ(volume->value(), 7.5f);
  router.Move(ui, kFinger, {1200, 110});
  EXPECT_FLOAT_EQ(volume->value(), 10);
  router.Move(ui, kFinger, {0, 110});
  EXPECT_FLOAT_EQ(volume->value(), 0);
  router.Up(ui, kFinger, {0, 110});
}

TEST_F(PointerRouterTest, TwoFingersMoveWithTheJoystickAndLookWithTheSwipeAreaAtOnce) {
  // The joystick's travel is 55 px (its knob is 90 of its 200 px).
  router.Down(ui, kThumb, {100, 700}, true);
  router.Down(ui, kFinger, {1000, 400}, true);
  router.Move(ui, kThumb, {100 + 55, 700});
  router.Move(ui, kFinger, {1006, 400 - 12});
  router.BeginFrame(1.0f);
  TouchControls& in = Published();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal1"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical1"), 0);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.5f);  // 6 px of the 12 a full turn takes
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);       // up on the glass looks up
  ASSERT_TRUE(router.KnobOffset(*stick).has_value());
  EXPECT_FLOAT_EQ(router.KnobOffset(*stick)->x, 55);

  // A still finger looks nowhere; the stick holds where the thumb is.
  router.BeginFrame(1.0f);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal1"), 1);

  // Twice the canvas scale takes twice the travel for the same turn.
  router.Move(ui, kFinger, {1012, 388});
  router.BeginFrame(2.0f);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal"), 0.25f);

  router.Up(ui, kThumb, {155, 700});
  router.Up(ui, kFinger, {1012, 388});
  router.BeginFrame(1.0f);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal1"), 0);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal"), 0);
  EXPECT_FALSE(router.KnobOffset(*stick).has_value());
}

TEST_F(PointerRouterTest, AnActionButtonHoldsItsNameWhileTheFingerIsDown) {
  router.Down(ui, kFinger, {1450, 750}, true);
  EXPECT_TRUE(Published().GetButtonDown("Jump"));
  router.Move(ui, kFinger, {1300, 750});  // sliding off keeps it held, as a thumb would
  EXPECT_TRUE(Published().GetButton("Jump"));
  router.Up(ui, kFinger, {1300, 750});
  EXPECT_TRUE(Published().GetButtonUp("Jump"));
}

TEST_F(PointerRouterTest, HiddenControlsTakeNoPressAndHidingLetsGoOfTheFingersOnThem) {
  router.Down(ui, kThumb, {100 + 55, 700}, true);
  router.Down(ui, kFinger, {1450, 750}, true);
  EXPECT_FLOAT_EQ(Published().GetAxis("Horizontal1"), 1);
  router.SetControlsHidden(true);  // the player took up the keyboard
  TouchControls& in = Published();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal1"), 0);
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_EQ(router.GrabCount(), 0);

  // The mouse on a hidden control reaches the world; a touch brings the controls back.
  EXPECT_FALSE(router.Down(ui, kMouse, {100, 700}, false));
  EXPECT_TRUE(router.ControlsHidden());
  EXPECT_TRUE(router.Down(ui, kThumb, {100, 700}, true));
  EXPECT_FALSE(router.ControlsHidden());
}

TEST_F(PointerRouterTest, TheAdvertsCloseButtonAndTheAdvertAreTappedByPressAndRelease) {
  test::OpenAdvert(ui.ads);
  ui.Add({1500, 20, 80, 80}, UiHitKind::Advert);  // under the close button
  ui.regions.back().rect = {0, 0, 1600, 900};
  ui.Add({1500, 20, 80, 80}, UiHitKind::AdvertClose);

  EXPECT_TRUE(router.Down(ui, kMouse, {800, 450}, false));
  router.Up(ui, kMouse, {800, 450});
  EXPECT_EQ(ui.ads.Overlay()->clicks, 1);
  EXPECT_FALSE(ui.ads.Overlay()->closePressed);

  router.Down(ui, kFinger, {1540, 60}, true);
  router.Move(ui, kFinger, {800, 450});  // slid off the close button
  router.Up(ui, kFinger, {800, 450});
  EXPECT_FALSE(ui.ads.Overlay()->closePressed);
  EXPECT_EQ(ui.ads.Overlay()->clicks, 1);
  router.Down(ui, kFinger, {1540, 60}, true);
  router.Up(ui, kFinger, {1545, 65});
  EXPECT_TRUE(ui.ads.Overlay()->closePressed);
}

TEST_F(PointerRouterTest, CancellingLetsEveryFingerGoWithoutClicking) {
  router.Down(ui, kMouse, {150, 120}, false);
  router.Down(ui, kThumb, {100, 650}, true);
  router.Down(ui, kFinger, {1450, 750}, true);
  EXPECT_NE(Published().GetAxis("Vertical1"), 0);
  router.CancelAll();
  TouchControls& in = Published();
  EXPECT_EQ(in.GetAxis("Vertical1"), 0);
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_FALSE(router.Up(ui, kMouse, {150, 120}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouterTest, AClickOnAButtonDestroyedMeanwhileIsNoCrash) {
  router.Down(ui, kMouse, {150, 120}, false);
  scene().Destroy(&play->gameObject());
  Frames(1);
  ui.regions.clear();
  EXPECT_TRUE(router.Up(ui, kMouse, {150, 120}));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace rb
