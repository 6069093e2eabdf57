#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "desktop/input/InputMapper.h"
#include "desktop/input/SdlEvents.h"
#include "platform/input/TouchControls.h"

namespace rb {
namespace {

// A real hot-plug through SDL's game controller API, with SDL's virtual gamepad standing in
// for a device: attach, events pumped as the window would, sticks and buttons, unplug.
class InputMapperPadTest : public ::testing::Test {
 protected:
  static constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

  void SetUp() override {
    // No video: the pad needs none, and the window's tests in this process want theirs.
    if (SDL_InitSubSystem(kSubsystems) != 0)
      GTEST_SKIP() << "no SDL game controller support: " << SDL_GetError();
    m_started = true;
    std::vector<std::string> errors;
    m_mapper = std::make_unique<InputMapper>(test::ShippedBindings(errors));
  }
  void TearDown() override {
    m_mapper.reset();  // closes what it opened, before SDL goes
    if (m_started) SDL_QuitSubSystem(kSubsystems);
  }

  // Pumps SDL's queue into the mapper, then one frame is written and published.
  void Frame() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) m_mapper->HandleEvent(e);
    m_mapper->BeginFrame(m_input);
    m_input.Publish();
  }

  bool m_started = false;
  std::unique_ptr<InputMapper> m_mapper;
  TouchControls m_input;
};

TEST_F(InputMapperPadTest, PluggedPadDrivesTheGameUntilUnplugged) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  Frame();
  ASSERT_EQ(m_mapper->OpenControllers(), 1);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Frame();
  EXPECT_FLOAT_EQ(m_input.GetAxis("Vertical1"), 1);
  EXPECT_TRUE(m_input.GetButtonDown("Jump"));

  SDL_JoystickDetachVirtual(device);
  Frame();
  EXPECT_EQ(m_mapper->OpenControllers(), 0);
  EXPECT_FLOAT_EQ(m_input.GetAxis("Vertical1"), 0);
  EXPECT_TRUE(m_input.GetButtonUp("Jump"));
}

}  // namespace
}  // namespace rb
