/*
 * Checks how JSON bindings files become an InputBindings value: the shipped file alone, an
 * override from the data folder laid over it, and files that are broken or absent. The fixture
 * loads the shipped bindings before each test, Override writes a test's JSON to disk, and LoadWith
 * runs the loader on the pair. Whole results are compared with the defaults, so a side effect on
 * an unrelated entry fails too. Problems come back as strings in the caller's vector, or go to the
 * log when the bindings are loaded for an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/input/InputBindings.h"
#include "desktop/input/SdlEvents.h"
#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogChecks.h"

namespace rb {
namespace {

class InputBindingsTest : public test::EngineTest {
 protected:
  InputBindingsTest() {
    std::vector<std::string> errors;
    m_defaults = test::ShippedBindings(errors);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }

  // Each call writes the same path, so in a loop a case's text replaces the one before it.
  std::filesystem::path Override(const std::string& text) {
    const auto path = tempDir() / "data" / "input.json";
    test::WriteFile(path, text);
    return path;
  }

  InputBindings LoadWith(const std::filesystem::path& override, std::vector<std::string>& errors) {
    return InputBindings::Load(EngineOptions{}.assetsDir / "config" / "input.json", override,
                               errors);
  }

  // The baseline: tests compare against it or copy it and edit the copy.
  InputBindings m_defaults;
};

TEST_F(InputBindingsTest, ShippedFileHoldsTheDefaults) {
  // An InputAction is a name, whether it is an axis, and the axis value. W pushes Vertical1 to 1,
  // while a plain button such as Cancel carries false and 0.
  EXPECT_EQ(m_defaults.keys.at(SDLK_w), (InputAction{"Vertical1", true, 1}));
  EXPECT_EQ(m_defaults.keys.at(SDLK_LEFT), (InputAction{"Horizontal1", true, -1}));
  EXPECT_EQ(m_defaults.keys.at(SDLK_ESCAPE), (InputAction{"Cancel", false, 0}));
  EXPECT_EQ(m_defaults.mouseButtons.at(SDL_BUTTON_RIGHT), (InputAction{"Attack2", false, 0}));
  EXPECT_EQ(m_defaults.mouseLookVertical, "Vertical");
  EXPECT_FLOAT_EQ(m_defaults.deadZone, 0.15f);
  // A stick is filed under its X axis alone, and the value names the horizontal axis first, then
  // the vertical.
  EXPECT_EQ(m_defaults.sticks.at(SDL_CONTROLLER_AXIS_RIGHTX),
            (InputBindings::Stick{"Horizontal", "Vertical"}));
  EXPECT_EQ(m_defaults.gamepadButtons.at(SDL_CONTROLLER_BUTTON_START),
            (InputAction{"Cancel", false, 0}));
}

TEST_F(InputBindingsTest, DataDirectoryFileOverridesEntryByEntry) {
  std::vector<std::string> errors;
  // The JSON type picks the action: a string makes a button, a [name, value] pair makes an axis,
  // and null removes the shipped entry.
  const InputBindings b = LoadWith(Override(R"({
    "keys": {"Space": "Attack", "W": null, "E": ["Vertical1", 0.5]},
    "mouseLook": {"pixelsPerFullDeflection": 16},
    "gamepad": {"buttons": {"b": "Jump"}, "sticks": {"right": null}}
  })"),
                                   errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The expected value starts as a copy of the defaults, so the final comparison also proves that
  // entries the override leaves out are unchanged.
  InputBindings want = m_defaults;
  want.keys[SDLK_SPACE] = {"Attack", false, 0};
  want.keys.erase(SDLK_w);
  want.keys[SDLK_e] = {"Vertical1", true, 0.5f};
  want.pixelsPerFullDeflection = 16;
  want.gamepadButtons[SDL_CONTROLLER_BUTTON_B] = {"Jump", false, 0};
  want.sticks.erase(SDL_CONTROLLER_AXIS_RIGHTX);
  EXPECT_EQ(b, want);
}

TEST_F(InputBindingsTest, BadEntryIsOneLineAndTheRestOfTheFileStillApplies) {
  std::vector<std::string> errors;
  // One unknown key beside one good one: the bad entry is reported and skipped by itself, and
  // Space is still rebound.
  const auto path = Override(R"({"keys": {"Nokey": "Jump", "Space": "Attack"}})");
  const InputBindings b = LoadWith(path, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], path.string() + ": /keys/Nokey: unknown key name \"Nokey\"");
  EXPECT_EQ(b.keys.at(SDLK_SPACE), (InputAction{"Attack", false, 0}));
}

TEST_F(InputBindingsTest, EachBadOverrideIsOneErrorLineAndTheDefaultsHold) {
  struct Case {
    std::string text;
    std::string error;  // after "<file>: "
  };
  const std::string action =
      "must be a button name or [\"axis name\", value] (names without spaces)";
  // Error locations are JSON Pointers, so the slash in "a/b" is written as ~1, and a fault inside
  // an array adds its index, as in /keys/W/1. The numbers sit on the limits: a dead zone of 1 and
  // a deflection of 0 pixels are both refused.
  const std::vector<Case> cases = {
      {R"({"keys": {"Nokey": "Jump"}})", "/keys/Nokey: unknown key name \"Nokey\""},
      {R"({"keys": {"a/b": "Jump"}})", "/keys/a~1b: unknown key name \"a/b\""},
      {R"({"keys": {"W": 3}})", "/keys/W: " + action},
      {R"({"keys": {"W": "Two words"}})", "/keys/W: " + action},
      {R"({"keys": {"W": ["Vertical1"]}})", "/keys/W: " + action},
      {R"({"keys": {"W": ["Vertical1", 2]}})", "/keys/W/1: an axis value must be in -1..1"},
      {R"({"keys": ["W"]})", "/keys: must be an object"},
      {R"({"mouseButtons": {"fourth": "Jump"}})",
       "/mouseButtons/fourth: unknown mouse button \"fourth\" (left, middle, right, x1, x2)"},
      {R"({"mouseLook": {"pixelsPerFullDeflection": 0}})",
       "/mouseLook/pixelsPerFullDeflection: must be a number above 0"},
      {R"({"mouseLook": {"pixelsPerFullDeflection": "8"}})",
       "/mouseLook/pixelsPerFullDeflection: must be a number above 0"},
      {R"({"mouseLook": {"vertical": 1}})",
       "/mouseLook/vertical: must be an axis name without spaces (\"\" for none)"},
      {R"({"gamepad": {"deadZone": 1}})",
       "/gamepad/deadZone: must be a number in 0..1 (1 excluded)"},
      {R"({"gamepad": {"buttons": {"z": "Jump"}}})",
       "/gamepad/buttons/z: unknown gamepad button \"z\""},
      {R"({"gamepad": {"sticks": {"left": ["Horizontal1"]}}})",
       "/gamepad/sticks/left: must be [\"horizontal axis\", \"vertical axis\"]"},
      {R"({"gamepad": {"sticks": {"middle": ["H", "V"]}}})",
       "/gamepad/sticks/middle: unknown stick \"middle\" (left, right)"},
      {R"({"gamepad": {"rumble": true}})",
       "/gamepad/rumble: unknown entry (deadZone, sticks, buttons)"},
      {R"({"mousebuttons": {}})",
       "/mousebuttons: unknown entry (keys, mouseButtons, mouseLook, gamepad)"},
      {R"([{"keys": {}}])", "top level: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared inside the loop so that every case starts with an empty list and the count of one
    // is its own.
    std::vector<std::string> errors;
    const auto path = Override(c.text);
    const InputBindings b = LoadWith(path, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], path.string() + ": " + c.error);
    // A rejected value for W leaves the shipped W in place; it does not unbind the key.
    EXPECT_EQ(b, m_defaults);
  }
}

TEST_F(InputBindingsTest, UnreadableFilesAreOneLineEach) {
  std::vector<std::string> errors;
  // The text stops in the middle of a value, so nothing in it can be applied and the defaults
  // stand whole.
  const auto path = Override(R"({"keys": {"W": )");
  EXPECT_EQ(LoadWith(path, errors), m_defaults);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];

  errors.clear();
  // With the defaults file itself missing the result is an empty InputBindings. The empty override
  // path adds no error of its own.
  const InputBindings none = InputBindings::Load(tempDir() / "missing.json", {}, errors);
  EXPECT_EQ(none, InputBindings{});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing.json"), std::string::npos) << errors[0];
}

TEST_F(InputBindingsTest, LoadForReadsTheEnginesFoldersAndLogsErrors) {
  Reset({}, true);
  // No path is handed to LoadFor; it has to find this file through the engine's data folder.
  Override(R"({"keys": {"Space": "Attack", "Nokey": "Jump"}})");
  const InputBindings b = InputBindings::LoadFor(engine());
  EXPECT_EQ(b.keys.at(SDLK_SPACE), (InputAction{"Attack", false, 0}));
  // LoadFor takes no error list, so the bad entry shows up as one logged error while the good one
  // still applies.
  EXPECT_EQ(test::ErrorCount(logLines()), 1);
  EXPECT_TRUE(logLines().Contains("/keys/Nokey: unknown key name"));
}

}  // namespace
}  // namespace rb
