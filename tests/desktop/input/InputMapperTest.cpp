/*
 * Feeds hand-made SDL events to InputMapper and reads back the axes and buttons it leaves in a
 * TouchControls, with no window or device. A frame has a fixed order: HandleEvent for its events,
 * BeginFrame to write into the input, Publish to make that readable. The table test checks one
 * frame per case with a new mapper, while the later tests keep the fixture's mapper across frames
 * to follow presses, releases, focus loss and unplugging. Key naming and the dead zone are tested
 * by direct calls. The shipped bindings are used, so editing that file can change what is expected
 * here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/input/InputMapper.h"
#include "desktop/input/SdlEvents.h"
#include "platform/input/TouchControls.h"

namespace rb {
namespace {

using test::KeyEvent;
using test::MotionEvent;
using test::MouseButtonEvent;
using test::PadAxisEvent;
using test::PadButtonEvent;

// The names the game reads; each case checks all of them, so a stray publish shows too.
const std::vector<std::string> kAxes = {"Horizontal1", "Vertical1", "Horizontal", "Vertical"};
const std::vector<std::string> kButtons = {"Jump", "Attack", "Attack2",
                                           "Run",  "Cancel", "Pointer.Primary"};

// The mapper and the input live for the whole test, so what one Frame call leaves held is still
// held in the next.
class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() {
    std::vector<std::string> errors;
    m_mapper.SetBindings(test::ShippedBindings(errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
  }

  // One frame: the events, then the mapper writes, then the engine would publish.
  void Frame(const std::vector<SDL_Event>& events = {}) {
    for (const SDL_Event& e : events) m_mapper.HandleEvent(e);
    // All events go in before this call, so a press and its release can fall in one frame.
    // Publishing comes after it, or the getters would not show this frame's writes.
    m_mapper.BeginFrame(m_input);
    m_input.Publish();
  }

  InputMapper m_mapper;
  TouchControls m_input;
};

struct MapCase {
  const char* what;
  std::vector<SDL_Event> events;
  std::map<std::string, float> axes;  // every other watched axis must read 0
  std::set<std::string> buttons;      // down this frame; every other watched button up
};

TEST_F(InputMapperTest, DeviceInputPublishesTheGamesNames) {
  const SDL_JoystickID pad = 3;
  // The largest Sint16. Its negation, -32767, also fits the type, so the same constant serves both
  // directions.
  const Sint16 full = 32767;
  // 0.575 of full travel is 0.5 of the travel left past the 0.15 dead zone.
  const auto past = static_cast<Sint16>(0.575 * 32767 + 0.5);
  // Expected numbers follow from the shipped settings. Eight pixels of motion are full deflection,
  // so 4 gives 0.5 and -400 is capped at -1. SDL's Y grows downwards for mouse and stick, hence
  // the flipped sign: -8 pixels reads as +1 on Vertical. A stick pushed fully into a corner has
  // length 1.414, is cut to 1, and gives 0.7071 on each axis. A reading of 4000 is about 0.122 of
  // full travel, inside the 0.15 dead zone. Events marked SDL_TOUCH_MOUSEID are SDL's mouse copies
  // of touches and must publish nothing.
  const std::vector<MapCase> cases = {
      {"W moves forward", {KeyEvent(SDLK_w, true)}, {{"Vertical1", 1}}, {"Key.W"}},
      {"S moves back", {KeyEvent(SDLK_s, true)}, {{"Vertical1", -1}}, {"Key.S"}},
      {"A moves left", {KeyEvent(SDLK_a, true)}, {{"Horizontal1", -1}}, {"Key.A"}},
      {"arrow right", {KeyEvent(SDLK_RIGHT, true)}, {{"Horizontal1", 1}}, {"Key.Right"}},
      {"opposite keys cancel",
       {KeyEvent(SDLK_w, true), KeyEvent(SDLK_s, true)},
       {},
       {"Key.W", "Key.S"}},
      {"two keys one way stay at full",
       {KeyEvent(SDLK_w, true), KeyEvent(SDLK_UP, true)},
       {{"Vertical1", 1}},
       {"Key.W", "Key.Up"}},
      {"mouse motion looks, up is +Vertical",
       {MotionEvent(4, -8)},
       {{"Horizontal", 0.5f}, {"Vertical", 1}},
       {}},
      {"motion adds up within a frame",
       {MotionEvent(2, 0), MotionEvent(2, 4)},
       {{"Horizontal", 0.5f}, {"Vertical", -0.5f}},
       {}},
      {"a fast flick stops at full", {MotionEvent(-400, 0)}, {{"Horizontal", -1}}, {}},
      {"Space jumps", {KeyEvent(SDLK_SPACE, true)}, {}, {"Jump", "Key.Space"}},
      {"J attacks", {KeyEvent(SDLK_j, true)}, {}, {"Attack", "Key.J"}},
      {"K swings heavy", {KeyEvent(SDLK_k, true)}, {}, {"Attack2", "Key.K"}},
      {"left button attacks",
       {MouseButtonEvent(SDL_BUTTON_LEFT, true)},
       {},
       {"Attack", "Pointer.Primary"}},
      {"right button swings heavy", {MouseButtonEvent(SDL_BUTTON_RIGHT, true)}, {}, {"Attack2"}},
      {"Shift runs", {KeyEvent(SDLK_LSHIFT, true)}, {}, {"Run", "Key.LeftShift"}},
      {"right Shift runs", {KeyEvent(SDLK_RSHIFT, true)}, {}, {"Run", "Key.RightShift"}},
      {"Esc cancels", {KeyEvent(SDLK_ESCAPE, true)}, {}, {"Cancel", "Key.Escape"}},
      {"unbound keys hold their own name",
       {KeyEvent(SDLK_h, true), KeyEvent(SDLK_F11, true)},
       {},
       {"Key.H", "Key.F11"}},
      {"touch-made mouse input is left to touch",
       {MotionEvent(8, 8, SDL_TOUCH_MOUSEID),
        MouseButtonEvent(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID)},
       {},
       {}},
      {"left stick moves, up is +Vertical1",
       {PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTX, full),
        PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTY, -full)},
       {{"Horizontal1", 0.7071f}, {"Vertical1", 0.7071f}},
       {}},
      {"past the dead zone the travel is rescaled",
       {PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTY, past)},
       {{"Vertical1", -0.5f}},
       {}},
      {"inside the dead zone the stick rests",
       {PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTX, 4000),
        PadAxisEvent(pad, SDL_CONTROLLER_AXIS_RIGHTY, -4000)},
       {},
       {}},
      {"right stick looks",
       {PadAxisEvent(pad, SDL_CONTROLLER_AXIS_RIGHTX, -full)},
       {{"Horizontal", -1}},
       {}},
      {"A jumps", {PadButtonEvent(pad, SDL_CONTROLLER_BUTTON_A, true)}, {}, {"Jump"}},
      {"X attacks", {PadButtonEvent(pad, SDL_CONTROLLER_BUTTON_X, true)}, {}, {"Attack"}},
      {"Y swings heavy", {PadButtonEvent(pad, SDL_CONTROLLER_BUTTON_Y, true)}, {}, {"Attack2"}},
      {"right shoulder runs",
       {PadButtonEvent(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)},
       {},
       {"Run"}},
      {"Start cancels", {PadButtonEvent(pad, SDL_CONTROLLER_BUTTON_START, true)}, {}, {"Cancel"}},
      {"keys and stick: the larger magnitude wins",
       {KeyEvent(SDLK_w, true), PadAxisEvent(pad, SDL_CONTROLLER_AXIS_LEFTY, past)},
       {{"Vertical1", 1}},
       {"Key.W"}},
      {"mouse and stick: the larger magnitude wins",
       {MotionEvent(2, 0), PadAxisEvent(pad, SDL_CONTROLLER_AXIS_RIGHTX, -full)},
       {{"Horizontal", -1}},
       {}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mapper and input per case keep one case's held keys out of the next; only the bindings
    // are shared.
    InputMapper mapper(m_mapper.bindings());
    TouchControls input;
    for (const SDL_Event& e : c.events) mapper.HandleEvent(e);
    mapper.BeginFrame(input);
    input.Publish();
    for (const std::string& name : kAxes) {
      auto it = c.axes.find(name);
      // An axis the case does not list must read 0. The tolerance absorbs the rounding of 0.7071
      // and of the stick's integer steps.
      EXPECT_NEAR(input.GetAxis(name), it == c.axes.end() ? 0.0f : it->second, 1e-3f) << name;
    }
    // The watched names are joined with the case's own, which brings in the Key.* names that
    // kButtons does not hold.
    std::set<std::string> names(kButtons.begin(), kButtons.end());
    names.insert(c.buttons.begin(), c.buttons.end());
    for (const std::string& name : names) {
      // This is the first frame of a new input, so a button that is held must also have just gone
      // down, and both getters give the same answer.
      EXPECT_EQ(input.GetButtonDown(name), c.buttons.count(name) > 0) << name;
      EXPECT_EQ(input.GetButton(name), c.buttons.count(name) > 0) << name;
    }
  }
}

// Key button names.
TEST_F(InputMapperTest, AreSdlNamesWithoutSpacesLettersUpperCase) {
  // SDL calls the key "Left Shift", and dropping the space gives Key.LeftShift. The unknown key
  // yields an empty string, not a bare "Key." prefix.
  const std::vector<std::pair<SDL_Keycode, std::string>> names = {
      {SDLK_h, "Key.H"},
      {SDLK_SPACE, "Key.Space"},
      {SDLK_ESCAPE, "Key.Escape"},
      {SDLK_F11, "Key.F11"},
      {SDLK_LSHIFT, "Key.LeftShift"},
      {SDLK_UP, "Key.Up"},
      {SDLK_RETURN, "Key.Return"},
      {SDLK_1, "Key.1"},
      {SDLK_UNKNOWN, ""},
  };
  for (const auto& [key, name] : names) EXPECT_EQ(InputMapper::KeyButtonName(key), name);
}

TEST_F(InputMapperTest, MouseLookLastsOneFrame) {
  Frame({MotionEvent(8, 0)});
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal"), 1);
  // A frame without events. SDL sends nothing when a mouse stops, so the mapper itself has to
  // bring the axis back to 0.
  Frame();
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal"), 0);
}

TEST_F(InputMapperTest, HeldKeyIsDownOnceThenHeldThenUp) {
  Frame({KeyEvent(SDLK_SPACE, true)});
  EXPECT_TRUE(m_input.GetButtonDown("Jump"));
  // Auto-repeat is the same press going on.
  Frame({KeyEvent(SDLK_SPACE, true, true)});
  // A repeat must not count as a new press, or holding Space would jump again and again.
  EXPECT_FALSE(m_input.GetButtonDown("Jump"));
  EXPECT_TRUE(m_input.GetButton("Jump"));
  Frame({KeyEvent(SDLK_SPACE, false)});
  EXPECT_FALSE(m_input.GetButton("Jump"));
  EXPECT_TRUE(m_input.GetButtonUp("Jump"));
}

TEST_F(InputMapperTest, TapBetweenTwoFramesStillPresses) {
  // Both events arrive before BeginFrame, when the key is already up again. Looking only at the
  // current key state would lose the tap, so the press is shown for one frame and the release in
  // the next.
  Frame({KeyEvent(SDLK_j, true), KeyEvent(SDLK_j, false)});
  EXPECT_TRUE(m_input.GetButtonDown("Attack"));
  EXPECT_TRUE(m_input.GetButtonDown("Key.J"));
  Frame();
  EXPECT_TRUE(m_input.GetButtonUp("Attack"));
  EXPECT_FALSE(m_input.GetButton("Key.J"));
}

TEST_F(InputMapperTest, NewPressOfASecondInputIsANewDown) {
  Frame({KeyEvent(SDLK_j, true)});
  Frame();
  // Sets the ground first: Attack is held by J but no longer newly down, so the down seen after
  // the click can only come from the mouse button.
  ASSERT_TRUE(m_input.GetButton("Attack"));
  ASSERT_FALSE(m_input.GetButtonDown("Attack"));
  Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true)});
  EXPECT_TRUE(m_input.GetButtonDown("Attack"));
  // Letting go of one of the two keeps the button held.
  Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false)});
  // J is still pressed, so Attack stays held and no release may be reported.
  EXPECT_TRUE(m_input.GetButton("Attack"));
  EXPECT_FALSE(m_input.GetButtonUp("Attack"));
}

TEST_F(InputMapperTest, LeavesOtherPublishersAloneUntilItsOwnInputChanges) {
  // These direct writes play the part of another source, such as on-screen controls. Mouse motion
  // in the next frame concerns other axes, so both values must survive it.
  m_input.SetAxis("Horizontal1", 0.25f);
  m_input.SetHeld("Run", true);
  Frame({MotionEvent(8, 0)});
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal1"), 0.25f);
  EXPECT_TRUE(m_input.GetButton("Run"));
  Frame({KeyEvent(SDLK_d, true)});
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal1"), 1);
  // After D the axis goes to 0, not back to the 0.25 it held before: once the mapper's own input
  // changes, its value replaces the other one.
  Frame({KeyEvent(SDLK_d, false)});
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal1"), 0);
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfKeysAndButtons) {
  Frame({KeyEvent(SDLK_w, true), MouseButtonEvent(SDL_BUTTON_RIGHT, true)});
  // No key-up events follow, so the mapper must release everything on this event alone. It also
  // returns false here, and the releases become visible with the next frame.
  EXPECT_FALSE(m_mapper.HandleEvent(test::FocusLostEvent()));
  Frame();
  EXPECT_FLOAT_EQ(m_input.GetAxis("Vertical1"), 0);
  EXPECT_TRUE(m_input.GetButtonUp("Attack2"));
  EXPECT_TRUE(m_input.GetButtonUp("Key.W"));
}

TEST_F(InputMapperTest, UnpluggedPadLetsGoOfItsSticksAndButtons) {
  Frame({PadAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 32767),
         PadButtonEvent(7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)});
  ASSERT_FLOAT_EQ(m_input.GetAxis("Horizontal1"), 1);
  // The pad sends no centred stick or button release first. Removal by the same id has to clear
  // both.
  Frame({test::PadRemovedEvent(7)});
  EXPECT_FLOAT_EQ(m_input.GetAxis("Horizontal1"), 0);
  EXPECT_TRUE(m_input.GetButtonUp("Run"));
}

// The sticks' dead zone.
TEST_F(InputMapperTest, IsRadialAndRescaled) {
  struct Case {
    float x, y, wantX, wantY;
  };
  // The length of the stick vector decides, not each axis: (0.1, 0.1) has length 0.141 and rests.
  // Past the edge the length is rescaled, so 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5 with its
  // direction kept.
  const std::vector<Case> cases = {
      {0.1f, 0.1f, 0, 0},          // inside the circle, though past 0.15 on neither axis alone
      {0.15f, 0, 0, 0},            // the edge itself still rests
      {0, -0.575f, 0, -0.5f},      // half the travel past the edge
      {1, 1, 0.70711f, 0.70711f},  // a corner reads as full, not more
      {-1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    // ApplyDeadZone changes its arguments in place, so copies are passed and the case's own
    // numbers remain for the failure message.
    float x = c.x, y = c.y;
    InputMapper::ApplyDeadZone(x, y, 0.15f);
    EXPECT_NEAR(x, c.wantX, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(y, c.wantY, 1e-4f) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace rb
