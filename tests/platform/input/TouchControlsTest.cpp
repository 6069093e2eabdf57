/*
 * Checks the two-stage input store: Press, SetHeld and SetAxis only record writes, and Publish
 * turns them into the state that the getters report until the next Publish. Most tests play the
 * frame loop themselves by calling Publish between writes and reads. The last one runs real engine
 * frames to show in which frame FixedUpdate and Update each see a press.
 */
#include "platform/input/TouchControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// One published frame of a button as readers see it.
struct Seen {
  // Down and up mark the frame of a change; held is the state in between and is also true in the
  // down frame.
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// Lets gtest print a readable frame when a comparison fails; it is found by argument lookup, so it
// has to stay in the namespace of Seen.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

// The order has to match the fields of Seen: all three are bools, so a swap would still compile.
Seen Read(const TouchControls& c, const std::string& name) {
  return {c.GetButtonDown(name), c.GetButton(name), c.GetButtonUp(name)};
}

// Most tests drive a TouchControls of their own; the engine is there for the one that needs
// a frame loop around it.
class TouchControlsTest : public test::EngineTest {};

TEST_F(TouchControlsTest, PressIsDownForExactlyOnePublishedFrame) {
  TouchControls c;
  c.Press("Jump");
  EXPECT_EQ(Read(c, "Jump"), (Seen{false, false, false})) << "not visible before Publish";
  c.Publish();
  // Every reader of the frame sees the same state, however often it asks.
  EXPECT_EQ(Read(c, "Jump"), (Seen{true, true, false}));
  EXPECT_EQ(Read(c, "Jump"), (Seen{true, true, false}));
  // No release was written: a press lets go by itself on the following Publish, and that frame
  // reports the up.
  c.Publish();
  EXPECT_EQ(Read(c, "Jump"), (Seen{false, false, true}));
  c.Publish();
  EXPECT_EQ(Read(c, "Jump"), (Seen{false, false, false}));
}

TEST_F(TouchControlsTest, ButtonSequences) {
  struct Case {
    const char* name;
    // One inner list per frame, applied in order before that frame's Publish. It needs at least as
    // many entries as expected, whose size drives the loop; an empty list is a frame without
    // writes.
    std::vector<std::vector<std::string>> writesBeforeEachPublish;
    std::vector<Seen> expected;
  };
  // Downs and ups need not pair up. Presses on two consecutive frames give two downs and a single
  // up, and a press during a hold gives a second down with no up after it, because the hold goes
  // on.
  const Case cases[] = {
      {"hold then release",
       {{"hold"}, {}, {}, {"release"}, {}},
       {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true},
        {false, false, false}}},
      {"hold begun and ended between frames is a tap",
       {{"hold", "release"}, {}},
       {{true, true, false}, {false, false, true}}},
      {"presses on consecutive frames each go down",
       {{"press"}, {"press"}, {}},
       {{true, true, false}, {true, true, false}, {false, false, true}}},
      {"holding again while held is no new down",
       {{"hold"}, {"hold"}, {"release"}},
       {{true, true, false}, {false, true, false}, {false, false, true}}},
      {"press while held reports a down and keeps the hold",
       {{"hold"}, {"press"}, {}},
       {{true, true, false}, {true, true, false}, {false, true, false}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TouchControls c;
    for (std::size_t frame = 0; frame < k.expected.size(); ++frame) {
      for (const std::string& w : k.writesBeforeEachPublish[frame]) {
        if (w == "press") c.Press("Fire");
        if (w == "hold") c.SetHeld("Fire", true);
        if (w == "release") c.SetHeld("Fire", false);
      }
      c.Publish();
      EXPECT_EQ(Read(c, "Fire"), k.expected[frame]) << "frame " << frame;
    }
  }
}

TEST_F(TouchControlsTest, AxesAreClampedPublishedAndHeld) {
  // NAN needs handling of its own: comparisons with it are false, so a plain clamp could let it
  // through. Infinity clamps like any large value.
  const struct {
    float written, expected;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, -0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f},
               {-7.0f, -1.0f}, {INFINITY, 1.0f}, {NAN, 0.0f}};
  for (const auto& k : cases) {
    TouchControls c;
    c.SetAxis("Horizontal", k.written);
    EXPECT_EQ(c.GetAxis("Horizontal"), 0.0f) << "not visible before Publish";
    c.Publish();
    EXPECT_EQ(c.GetAxis("Horizontal"), k.expected) << k.written;
    c.Publish();
    EXPECT_EQ(c.GetAxis("Horizontal"), k.expected) << "holds until changed";
  }
}

TEST_F(TouchControlsTest, UnknownNamesReadAsIdleAndClearForgetsEverything) {
  TouchControls c;
  EXPECT_EQ(c.GetAxis("Nope"), 0.0f);
  EXPECT_EQ(Read(c, "Nope"), (Seen{false, false, false}));

  c.SetAxis("Vertical", 1);
  c.SetHeld("Run", true);
  c.Publish();
  // Unlike the writes, Clear shows at once, without a Publish. The Publish further down then
  // proves that the recorded hold is gone as well and does not bring the button back.
  c.Clear();
  EXPECT_EQ(c.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(Read(c, "Run"), (Seen{false, false, false}));
  c.Publish();
  EXPECT_EQ(c.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(Read(c, "Run"), (Seen{false, false, false})) << "written state went too";
}

// Counts the frames in which each hook saw the button go down.
class DownProbe : public Component {
 public:
  int fixedDowns = 0;
  int updateDowns = 0;
  // The bool adds 0 or 1, so a press seen in two fixed steps would count twice.
  void FixedUpdate() override { fixedDowns += engine().input().GetButtonDown("Attack"); }
  void Update() override { updateDowns += engine().input().GetButtonDown("Attack"); }
};

TEST_F(TouchControlsTest, PressBetweenFramesReachesUpdateOnceAndTheNextFixedUpdateOnce) {
  auto& probe = scene().CreateObject("Probe").AddComponent<DownProbe>();
  // A frame of exactly one fixed step keeps the hooks in pairs, one FixedUpdate and one Update per
  // frame.
  engine().Step(Time::kFixedStep);
  engine().input().Press("Attack");
  // One physics step per frame: this frame's FixedUpdate runs before the press is published,
  // the next frame's after it.
  engine().Step(Time::kFixedStep);
  EXPECT_EQ(probe.updateDowns, 1);
  EXPECT_EQ(probe.fixedDowns, 0);
  // In the first of these frames FixedUpdate still reads the published press, then the next
  // Publish turns it into an up before Update runs. The other two frames show that neither count
  // rises again.
  for (int i = 0; i < 3; ++i) engine().Step(Time::kFixedStep);
  EXPECT_EQ(probe.updateDowns, 1);
  EXPECT_EQ(probe.fixedDowns, 1);
}

}  // namespace
}  // namespace rb
