#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/LevelFixture.h"

namespace rb {
namespace {

// The keyboard's Esc, a gamepad's Start and a window losing focus reach the level through
// virtual buttons that the canvas template binds to its pause and continue buttons.
class PauseShortcutTest : public test::LevelFixture {
 protected:
  void Press(const char* name) {
    engine().input().Press(name);
    Frames(1);
  }
};

TEST_F(PauseShortcutTest, CancelOpensThePauseWindowAndASecondCancelClosesIt) {
  LoadLevel();
  ASSERT_FALSE(Active("Canvas/PauseWindow"));
  Press("Cancel");
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 0);
  Frames(3);
  EXPECT_TRUE(Active("Canvas/PauseWindow"));  // one press, one click

  Press("Cancel");
  EXPECT_FALSE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 1);
}

TEST_F(PauseShortcutTest, PauseOnlyEverOpensTheWindow) {
  LoadLevel();
  Press("Pause");
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  Press("Pause");
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 0);
}

TEST_F(PauseShortcutTest, AGreyedOutPauseButtonTakesNoShortcut) {
  LoadLevel();
  scene().FindByPath("Canvas/HUD/PauseButton")->GetComponent<Button>()->interactable = false;
  Press("Cancel");
  EXPECT_FALSE(Active("Canvas/PauseWindow"));
}

}  // namespace
}  // namespace rb
