#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/input/InputBindings.h"
#include "platform/core/Engine.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb {
namespace {

// The data folder's bindings file is the player's to edit; whatever it holds, the defaults
// stand and one line says what is wrong.
TEST(InputBindingsDepthTest, DeepOrOutOfRangeOverrideIsOneLine) {
  const struct {
    const char* what;
    std::string text;
    std::string error;  // after "<file>: "
  } cases[] = {
      {"value nested 100,000 deep", R"({"keys": {"W": )" + std::string(100000, '['),
       "line 1, column 114: nested deeper than 100 levels"},
      {"number beyond a double", R"({"gamepad": {"deadZone": 1e400}})",
       "line 1, column 26: at /gamepad/deadZone: number overflow parsing '1e400' (out of range)"},
  };
  test::TempDir dir;
  const auto defaults = EngineOptions{}.assetsDir / "config" / "input.json";
  std::vector<std::string> errors;
  const InputBindings shipped = InputBindings::Load(defaults, {}, errors);
  ASSERT_TRUE(errors.empty());
  for (const auto& c : cases) {
    const auto path = dir.path() / "input.json";
    test::WriteFile(path, c.text);
    errors.clear();
    EXPECT_EQ(InputBindings::Load(defaults, path, errors), shipped) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors[0], path.string() + ": " + c.error) << c.what;
  }
}

}  // namespace
}  // namespace rb
