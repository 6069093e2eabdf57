#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// Counts the clicks of each button it is bound to, by handler.
class Clicks : public Component {
 public:
  std::vector<std::string> calls;
  void Describe(Fields& f) override {
    f.Handler("Back", &Clicks::Back);
    f.Handler("Front", &Clicks::Front);
  }
  void Back() { calls.push_back("Back"); }
  void Front() { calls.push_back("Front"); }
};

using Calls = std::vector<std::string>;

// A back button under a window holding a front button, both answering "Cancel"; the front
// one is a child of a later sibling, so it is drawn on top.
class ButtonShortcutTest : public test::EngineTest {
 protected:
  ButtonShortcutTest() {
    engine().components().Register<Clicks>("Clicks");
    clicks = &scene().CreateObject("Log").AddComponent<Clicks>();
    GameObject& canvas = scene().CreateObject("Canvas");
    back = &Make("Back", canvas.transform(), "Back");
    window = &scene().CreateObject("Window", &canvas.transform());
    front = &Make("Front", window->transform(), "Front");
    Frames(1);
  }
  Button& Make(const char* name, Transform& parent, const char* handler) {
    Button& b = scene().CreateObject(name, &parent).AddComponent<Button>();
    Binding binding;
    binding.handler = handler;
    binding.receiver = clicks;
    binding.invoke = FindHandler(*clicks, handler);
    b.onClick.push_back(binding);
    b.shortcuts = {"Cancel"};
    return b;
  }
  void Press(const char* name) {
    engine().input().Press(name);
    Frames(1);
  }

  Clicks* clicks = nullptr;
  Button* back = nullptr;
  Button* front = nullptr;
  GameObject* window = nullptr;
};

TEST_F(ButtonShortcutTest, OnlyTheTopPressableButtonTakesAShortcut) {
  Press("Cancel");
  EXPECT_EQ(clicks->calls, (Calls{"Front"}));

  front->interactable = false;
  Press("Cancel");
  window->SetActive(false);
  Press("Cancel");
  EXPECT_EQ(clicks->calls, (Calls{"Front", "Back", "Back"}));

  Press("Jump");  // a name neither button lists
  engine().input().SetHeld("Cancel", true);
  Frames(3);  // held: one down, one click
  EXPECT_EQ(clicks->calls, (Calls{"Front", "Back", "Back", "Back"}));
}

}  // namespace
}  // namespace rb
