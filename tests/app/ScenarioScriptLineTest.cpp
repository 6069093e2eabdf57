#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioScript.h"

namespace rb {
namespace {

// A script is a text file from anywhere (a bug report, a recorder of another system): whatever a
// bad line holds, the error about it stays one line.
TEST(ScenarioScriptLineTest, ErrorAboutALineWithControlBytesIsOneLine) {
  std::string error;
  EXPECT_FALSE(ScenarioScript::Parse("wait 1\no\r#dt\n", "bug.scn", error));
  EXPECT_EQ(error, "bug.scn:2: unknown step \"o\\r#dt\"");
}

}  // namespace
}  // namespace rb
