/*
 * Feeds hand-built SDL events to UiInput and checks two things: whether the interface kept the
 * event or left it to the game, and what the event did to widgets, focus and on-screen controls.
 * The fixture puts real widgets in the engine's scene but gives their rects through a fake UI
 * scene, so hits depend on the numbers here and not on a layout. Events run through one UiInput
 * within a test, so their order matters: focus, held fingers and hidden controls carry over from
 * one Send to the next.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "desktop/input/SdlEvents.h"
#include "desktop/ui/FakeUiScene.h"
#include "desktop/ui/UiInput.h"
#include "platform/input/TouchControls.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// Takes window units, as SDL reports the mouse; `which` tells a real mouse from the copy SDL makes
// of a touch.
SDL_Event Click(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e = test::MouseButtonEvent(button, down, which);
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the position is filled in; the relative motion stays zero.
SDL_Event MouseAt(int x, int y, Uint32 which = 0) {
  SDL_Event e = test::MotionEvent(0, 0, which);
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Here x and y are shares from 0 to 1, not window units: 0.5 across the 1600 px drawable is pixel
// 800.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Builds presses only, so tests that send a key twice do so with no release between.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e = test::KeyEvent(key, true);
  e.key.keysym.mod = mod;
  return e;
}

// A 1600 x 900 drawable in an 800 x 450 window (a high-DPI display): Play and Quit buttons, a
// slider, a joystick in the lower left.
class UiInputTest : public test::EngineTest {
 protected:
  UiInputTest() : input(engine().input()) {
    play = &Add<Button>("Play", [this](Component&) { plays++; });
    quit = &Add<Button>("Quit", [this](Component&) { quits++; });
    volume = &scene().CreateObject("Volume").AddComponent<Slider>();
    stick = &scene().CreateObject("Stick").AddComponent<OnScreenControl>();
    stick->kind = "joystick";
    stick->horizontalAxis = "Horizontal1";
    stick->verticalAxis = "Vertical1";
    Frames(1);
    ui.AddButton(kPlay, *play);
    ui.AddButton(kQuit, *quit);
    ui.AddSlider(kVolume, *volume);
    ui.AddControl({0, 600, 300, 300}, *stick);
    // Tab is expected to visit these in this order, which is also their order from top to bottom;
    // the focus tests count on both.
    ui.candidates = {{play, kPlay}, {quit, kQuit}, {volume, kVolume}};
    UiInputContext context;
    // 1600 / 800 and 900 / 450: mouse positions are doubled before they are compared with the
    // rects below.
    context.pixelsPerWindowUnit = {2, 2};
    context.drawableSize = {1600, 900};
    input.SetContext(context);
  }

  template <class T, class F>
  T& Add(const char* name, F onClick) {
    // The widget serves as its own binding's receiver, because the counters that `onClick` raises
    // belong to the fixture and not to a component.
    T& widget = scene().CreateObject(name).AddComponent<T>();
    Binding b;
    b.receiver = Handle<Component>(&widget);
    b.invoke = onClick;
    widget.onClick.push_back(b);
    return widget;
  }
  // True means the interface used the event up; false means the game should still get it.
  bool Send(const SDL_Event& e) { return input.HandleEvent(e, ui); }
  // Gives the focused widget's object name. The focus on an advert's close button is not seen here
  // and has its own query.
  std::string Focused() const {
    const Component* c = input.focus().Focused();
    return c ? c->gameObject().name() : "(none)";
  }

  // Drawable pixels. In window units Play covers 300..500 by 100..150, Quit 300..500 by 200..250
  // and Volume 300..500 by 300..325.
  static constexpr UiRect kPlay{600, 200, 400, 100};
  static constexpr UiRect kQuit{600, 400, 400, 100};
  static constexpr UiRect kVolume{600, 600, 400, 50};
  test::FakeUiScene ui;
  UiInput input;
  Button* play = nullptr;
  Button* quit = nullptr;
  Slider* volume = nullptr;
  OnScreenControl* stick = nullptr;
  int plays = 0;
  int quits = 0;
};

TEST_F(UiInputTest, AMousePressOnAButtonIsTheInterfacesAndElsewhereTheGames) {
  // Window units are half the drawable's pixels: (400, 120) is Play's (800, 240).
  EXPECT_TRUE(Send(Click(SDL_BUTTON_LEFT, true, 400, 120)));
  EXPECT_FALSE(Send(Click(SDL_BUTTON_LEFT, false, 400, 120)));  // the mapper hears releases
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(Send(Click(SDL_BUTTON_LEFT, true, 100, 50)));  // nothing there: an attack
  EXPECT_FALSE(Send(Click(SDL_BUTTON_LEFT, false, 100, 50)));
  // Other buttons are swallowed over the interface only.
  EXPECT_TRUE(Send(Click(SDL_BUTTON_RIGHT, true, 400, 220)));
  // The right button at (400, 220) lands on Quit, at pixel (800, 440): it is kept from the game
  // but must not count as a click.
  EXPECT_FALSE(Send(Click(SDL_BUTTON_RIGHT, true, 100, 50)));
  EXPECT_EQ(quits, 0);
}

TEST_F(UiInputTest, DraggingWithTheMouseKeepsItsMotionFromTheGame) {
  EXPECT_FALSE(Send(MouseAt(400, 120)));  // a free pointer: hover, and the game may look
  ASSERT_TRUE(input.Hover().has_value());
  EXPECT_FLOAT_EQ(input.Hover()->x, 800);
  // Pixel (800, 620), on the slider. Moving to window x 450 gives pixel 900, and (900 - 600) / 400
  // is the 0.75 expected below.
  Send(Click(SDL_BUTTON_LEFT, true, 400, 310));
  EXPECT_TRUE(Send(MouseAt(450, 310)));  // the slider is being dragged
  EXPECT_FLOAT_EQ(volume->normalizedValue(), 0.75f);
  Send(Click(SDL_BUTTON_LEFT, false, 450, 310));
  EXPECT_FALSE(Send(MouseAt(460, 310)));
}

// A locked pointer has no place on the screen, so there is no hover point and both halves of the
// click go to the game.
TEST_F(UiInputTest, WithThePointerLockedTheMouseIsTheGamesAlone) {
  UiInputContext locked;
  locked.pointerLocked = true;
  input.SetContext(locked);
  EXPECT_FALSE(Send(Click(SDL_BUTTON_LEFT, true, 400, 120)));
  EXPECT_FALSE(Send(Click(SDL_BUTTON_LEFT, false, 400, 120)));
  EXPECT_EQ(plays, 0);
  EXPECT_FALSE(input.Hover().has_value());
}

TEST_F(UiInputTest, CopiesSdlMakesOfTouchesAndClicksAreDropped) {
  // The mouse copy of a tap on Play: used up, and no click.
  EXPECT_TRUE(Send(Click(SDL_BUTTON_LEFT, true, 400, 120, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(Send(Click(SDL_BUTTON_LEFT, false, 400, 120, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(Send(MouseAt(10, 10, SDL_TOUCH_MOUSEID)));
  // The touch copy of a click.
  EXPECT_TRUE(Send(Touch(SDL_FINGERDOWN, 0, 0.5f, 0.27f, SDL_MOUSE_TOUCHID)));
  EXPECT_TRUE(Send(Touch(SDL_FINGERUP, 0, 0.5f, 0.27f, SDL_MOUSE_TOUCHID)));
  EXPECT_EQ(plays, 0);
  // The real tap: positions are shares of the drawable.
  EXPECT_TRUE(Send(Touch(SDL_FINGERDOWN, 3, 0.5f, 0.27f)));
  EXPECT_TRUE(Send(Touch(SDL_FINGERUP, 3, 0.5f, 0.27f)));
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(ui.invalidations, 1);  // a click may have changed the screen
}

TEST_F(UiInputTest, KeysAndPadsHideTheOnScreenControlsAndTheNextTouchShowsThem) {
  EXPECT_FALSE(input.router().ControlsHidden());
  Send(test::KeyEvent(SDLK_w, true));
  EXPECT_TRUE(input.router().ControlsHidden());
  // Pixel (80, 810), inside the joystick's 300 x 300 square: the touch that brings the controls
  // back also takes hold of one.
  Send(Touch(SDL_FINGERDOWN, 1, 0.05f, 0.9f));
  EXPECT_FALSE(input.router().ControlsHidden());
  EXPECT_TRUE(input.router().Follows(1));  // and that touch holds the joystick
  // 3000 of 32767 is about 9% of the stick's travel, too little to count as using the pad; 30000
  // is about 92%.
  Send(test::PadAxisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, 3000));  // a resting stick's drift
  EXPECT_FALSE(input.router().ControlsHidden());
  Send(test::PadAxisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, 30000));
  EXPECT_TRUE(input.router().ControlsHidden());
  // Hiding the controls also lets go of the finger that held the joystick, though no finger-up was
  // sent.
  EXPECT_FALSE(input.router().Follows(1));
}

TEST_F(UiInputTest, TabMovesTheFocusInPlayButArrowsAndEnterStayTheGamesUntilItShows) {
  ui.menu = false;  // on-screen controls on show: the arrows walk
  EXPECT_FALSE(Send(Key(SDLK_DOWN)));
  EXPECT_FALSE(Send(Key(SDLK_RETURN)));
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_TRUE(Send(Key(SDLK_TAB)));
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(Send(Key(SDLK_DOWN)));  // once shown, the focus keys are the interface's
  EXPECT_EQ(Focused(), "Quit");
  EXPECT_TRUE(Send(Key(SDLK_TAB, KMOD_LSHIFT)));
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(Send(Key(SDLK_RETURN)));
  EXPECT_EQ(plays, 1);
  // A pointer press hides it again.
  Send(Click(SDL_BUTTON_LEFT, true, 10, 10));
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_FALSE(Send(Key(SDLK_UP)));
}

TEST_F(UiInputTest, AnArrowHeldSinceThePlayDoesNotStartTheFocusInAWindow) {
  EXPECT_FALSE(Send(test::KeyEvent(SDLK_UP, true, /*repeat=*/true)));
  EXPECT_EQ(Focused(), "(none)");
  // The press that shows the focus does not also move it: it starts on Play, and only the next key
  // reaches Quit.
  EXPECT_TRUE(Send(Key(SDLK_UP)));  // a fresh press does
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(Send(test::KeyEvent(SDLK_DOWN, true, /*repeat=*/true)));  // and then repeats move it
  EXPECT_EQ(Focused(), "Quit");
}

TEST_F(UiInputTest, InAMenuTheFirstConfirmShowsTheFocusAndTheNextPresses) {
  EXPECT_TRUE(Send(test::PadButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true)));
  EXPECT_EQ(Focused(), "Play");
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(Send(test::PadButtonEvent(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)));
  EXPECT_TRUE(Send(test::PadButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true)));
  EXPECT_EQ(quits, 1);
  // B has nothing to do in the interface here, so it is passed on even with the focus showing.
  EXPECT_FALSE(Send(test::PadButtonEvent(0, SDL_CONTROLLER_BUTTON_B, true)));
}

TEST_F(UiInputTest, LeftAndRightMoveAFocusedSliderAndUpLeavesIt) {
  // Three steps from no focus: Play, Quit, Volume.
  Send(Key(SDLK_TAB));
  Send(Key(SDLK_TAB));
  Send(Key(SDLK_TAB));
  ASSERT_EQ(Focused(), "Volume");
  Send(Key(SDLK_RIGHT));
  Send(Key(SDLK_RIGHT));
  EXPECT_NEAR(volume->normalizedValue(), 2 * UiInput::kSliderStep, 1e-6);
  Send(Key(SDLK_LEFT));
  EXPECT_NEAR(volume->normalizedValue(), UiInput::kSliderStep, 1e-6);
  volume->SetMaxValue(3);
  volume->SetWholeNumbers(true);
  volume->SetValue(1);
  // With the range at 3 a tenth is 0.3, and 1.3 would round to 1 again, leaving the slider stuck.
  Send(Key(SDLK_RIGHT));  // a tenth of 0..3 rounds back: one whole step instead
  EXPECT_FLOAT_EQ(volume->value(), 2);
  Send(Key(SDLK_UP));
  EXPECT_EQ(Focused(), "Quit");
}

TEST_F(UiInputTest, WithAnAdvertUpTheFocusKeysReachOnlyItsCloseButton) {
  test::OpenAdvert(ui.ads);
  EXPECT_TRUE(Send(Key(SDLK_TAB)));
  EXPECT_TRUE(input.AdvertCloseFocused());
  // The advert's focus is kept apart from the widgets', so no widget is focused and Return cannot
  // reach Play.
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_TRUE(Send(Key(SDLK_RETURN)));
  EXPECT_TRUE(ui.ads.Overlay()->closePressed);
  EXPECT_EQ(plays, 0);
}

TEST_F(UiInputTest, F3TogglesTheFrameTimesAndLosingFocusLetsGoOfTheFingers) {
  EXPECT_TRUE(Send(Key(SDLK_F3)));
  EXPECT_TRUE(input.FrameTimesShown());
  Send(Key(SDLK_F3));
  EXPECT_FALSE(input.FrameTimesShown());

  Send(Touch(SDL_FINGERDOWN, 1, 0.05f, 0.9f));
  ASSERT_TRUE(input.router().Follows(1));
  // The event is left for the game as well, but the joystick must not stay held by a finger whose
  // release may never arrive.
  EXPECT_FALSE(Send(test::FocusLostEvent()));
  EXPECT_FALSE(input.router().Follows(1));
}

}  // namespace
}  // namespace rb
