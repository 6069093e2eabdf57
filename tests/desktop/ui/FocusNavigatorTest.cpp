#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/ui/FocusNavigator.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// A menu laid out like the game's (pixels, y down):
//            Title row:       [Play]
//            second row: [Weapons] [Boosters]
//            third row:  [Settings]          [Video]
//            bottom:     [Rate]                       [Quit]
class FocusNavigatorTest : public test::EngineTest {
 protected:
  FocusNavigatorTest() {
    Place("Play", {680, 200, 200, 80});
    Place("Boosters", {820, 300, 160, 70});  // listed before its left neighbour
    Place("Weapons", {620, 305, 160, 60});
    Place("Settings", {620, 400, 160, 70});
    Place("Video", {980, 400, 220, 70});
    Place("Rate", {100, 600, 200, 70});
    Place("Quit", {1300, 600, 200, 70});
    focus.SetCandidates(candidates);
  }
  void Place(const char* name, UiRect rect) {
    candidates.push_back({&scene().CreateObject(name).AddComponent<Button>(), rect});
  }
  std::string Focused() const {
    return focus.Focused() ? focus.Focused()->gameObject().name() : "(none)";
  }

  std::vector<FocusCandidate> candidates;
  FocusNavigator focus;
};

TEST_F(FocusNavigatorTest, TabGoesInReadingOrderRowByRowAndWrapsAround) {
  EXPECT_EQ(Focused(), "(none)");  // hidden until a focus key is used
  const std::vector<std::string> order = {"Play",  "Weapons", "Boosters", "Settings",
                                          "Video", "Rate",    "Quit",     "Play"};
  for (const std::string& name : order) {
    EXPECT_TRUE(focus.Move(FocusMove::Next));
    EXPECT_EQ(Focused(), name);
  }
  focus.Move(FocusMove::Previous);
  EXPECT_EQ(Focused(), "Quit");
}

TEST_F(FocusNavigatorTest, ArrowsGoToTheNearestWidgetThatWayAndStopAtTheEdge) {
  focus.Move(FocusMove::Down);  // the first key shows the focus where it starts
  EXPECT_EQ(Focused(), "Play");
  struct Step {
    FocusMove move;
    const char* lands;
  } steps[] = {
      {FocusMove::Down, "Weapons"}, {FocusMove::Right, "Boosters"},  // the nearer, in line
      {FocusMove::Down, "Video"},   {FocusMove::Left, "Settings"},
      {FocusMove::Down, "Rate"},    {FocusMove::Right, "Quit"},  // along its row, not up
      {FocusMove::Up, "Video"},     {FocusMove::Up, "Boosters"},
      {FocusMove::Up, "Play"},      {FocusMove::Up, "Play"},  // nothing above: it stays
  };
  for (const Step& s : steps) {
    focus.Move(s.move);
    EXPECT_EQ(Focused(), s.lands) << static_cast<int>(s.move);
  }
}

TEST_F(FocusNavigatorTest, TheFocusStaysOnItsWidgetAndMovesToTheFirstWhenItsWindowCloses) {
  focus.Move(FocusMove::Next);
  focus.Move(FocusMove::Next);
  ASSERT_EQ(Focused(), "Weapons");
  // The same widgets somewhere else, in another order: still Weapons.
  std::vector<FocusCandidate> moved(candidates.rbegin(), candidates.rend());
  moved[4].rect.y += 40;
  focus.SetCandidates(moved);
  EXPECT_EQ(Focused(), "Weapons");
  EXPECT_EQ(focus.FocusedRect().y, 345);

  // Another window opened over them: its first widget takes the focus.
  std::vector<FocusCandidate> window = {candidates[6], candidates[5]};
  focus.SetCandidates(window);
  EXPECT_EQ(Focused(), "Rate");
  focus.Hide();
  EXPECT_EQ(Focused(), "(none)");
  focus.SetCandidates({});
  EXPECT_FALSE(focus.Move(FocusMove::Next));
}

}  // namespace
}  // namespace rb
