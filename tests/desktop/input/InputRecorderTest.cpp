/*
 * Checks that a played session is written down as a scenario script, and that running the script
 * publishes the same input again. EventFeed takes the window's place and passes SDL events to a
 * mapper at BeginFrame, InputRecorder writes the changes to the fixture's stream, and
 * PublishedProbe notes what readers see after each update. Tests compare the text with a literal
 * script, or parse it, run it on a second engine with the same seed and compare both probes frame
 * by frame. The engine owns these systems, so pointers and references to them end when it shuts
 * down.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ScenarioScript.h"
#include "desktop/input/InputMapper.h"
#include "desktop/input/InputRecorder.h"
#include "desktop/input/SdlEvents.h"
#include "platform/input/TouchControls.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

using test::KeyEvent;
using test::MotionEvent;
using test::MouseButtonEvent;
using test::PadAxisEvent;

EngineOptions Seeded(std::uint64_t seed) {
  EngineOptions options;
  options.seed = seed;
  return options;
}

// What every reader sees in one frame: axes that are not 0, buttons with any state.
struct Published {
  // Because zeros are left out, an axis that was never published equals one that has returned to
  // 0.
  std::map<std::string, float> axes;
  std::map<std::string, std::tuple<bool, bool, bool>> buttons;  // down, held, up
  // Floats are compared exactly, so a replay matches only if the script's text carries each axis
  // value without loss.
  bool operator==(const Published&) const = default;
};

// Lets GoogleTest print both frames when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Published& p) {
  for (const auto& [name, v] : p.axes) os << name << "=" << v << " ";
  for (const auto& [name, b] : p.buttons)
    os << name << "(" << std::get<0>(b) << std::get<1>(b) << std::get<2>(b) << ") ";
  return os;
}

// Notes the published input of every frame, after Update has seen it.
class PublishedProbe : public EngineSystem {
 public:
  explicit PublishedProbe(Engine& engine) : m_engine(engine) {}
  void AfterUpdate(Scene&) override {
    const TouchControls& input = m_engine.input();
    Published p;
    input.ForEachPublishedAxis([&](std::string_view name, float v) {
      if (v != 0) p.axes[std::string(name)] = v;
    });
    // The flags passed to the callback are ignored in favour of the getters, which are what code
    // reading the input goes through.
    input.ForEachPublishedButton([&](std::string_view name, bool, bool) {
      const std::string n(name);
      const auto state =
          std::make_tuple(input.GetButtonDown(n), input.GetButton(n), input.GetButtonUp(n));
      if (state != std::make_tuple(false, false, false)) p.buttons[n] = state;
    });
    // One entry is added per frame even when nothing is published, so an index into frames is a
    // frame number.
    frames.push_back(std::move(p));
  }
  std::vector<Published> frames;

 private:
  Engine& m_engine;
};

// The window's part: each frame's events into the mapper, then the mapper's writes, at
// BeginFrame.
class EventFeed : public EngineSystem {
 public:
  // The map's keys are frame numbers counted from 0, where 0 is the first BeginFrame after this
  // system is added.
  EventFeed(Engine& engine, std::map<int, std::vector<SDL_Event>> events)
      : m_engine(engine), m_events(std::move(events)) {
    std::vector<std::string> errors;
    m_mapper.SetBindings(test::ShippedBindings(errors));
  }
  void BeginFrame(Scene&) override {
    // Indexing the map adds an empty list for a frame without events, so gaps in the numbering
    // need no special case.
    for (const SDL_Event& e : m_events[m_frame]) m_mapper.HandleEvent(e);
    m_mapper.BeginFrame(m_engine.input());
    m_frame++;
  }

 private:
  Engine& m_engine;
  std::map<int, std::vector<SDL_Event>> m_events;
  InputMapper m_mapper;
  int m_frame = 0;
};

class InputRecorderTest : public test::EngineTest {
 protected:
  // The stream is a member of this class and is destroyed before the base class, so the engine
  // must be stopped here, while the stream still exists.
  ~InputRecorderTest() override { ShutDown(); }  // the recorder writes to m_script

  // Runs `frames` frames of `events` on the fixture's engine, recording; the script's text.
  std::string Record(std::map<int, std::vector<SDL_Event>> events, int frames,
                     PublishedProbe** probe = nullptr) {
    engine().AddSystem(std::make_unique<EventFeed>(engine(), std::move(events)));
    auto& recorder = static_cast<InputRecorder&>(
        engine().AddSystem(std::make_unique<InputRecorder>(engine(), m_script)));
    auto& seen = static_cast<PublishedProbe&>(
        engine().AddSystem(std::make_unique<PublishedProbe>(engine())));
    // The caller gets a pointer into the engine, so it must copy the frames it needs before the
    // engine shuts down.
    if (probe) *probe = &seen;
    Frames(frames);
    // The text is read only after Finish, so the last run of frames is in it.
    recorder.Finish();
    EXPECT_EQ(recorder.frames(), frames);
    return m_script.str();
  }

  std::ostringstream m_script;
};

TEST_F(InputRecorderTest, WritesSeedThenChangesThenFrames) {
  Reset(Seeded(7));
  // W goes down in frame 0 and nothing changes in frame 1, which gives "frames 2". Frame 2
  // releases W and moves the mouse 4 pixels, half of full deflection. Frame 3 has no events, yet
  // the look axis falls back to 0 and needs a line of its own. The counts add up to the 4 frames
  // run.
  const std::string text =
      Record({{0, {KeyEvent(SDLK_w, true)}}, {2, {KeyEvent(SDLK_w, false), MotionEvent(4, 0)}}}, 4);
  EXPECT_EQ(text,
            "# seed 7\n"
            "axis Vertical1 1\n"
            "hold Key.W\n"
            "frames 2\n"
            "axis Horizontal 0.5\n"
            "axis Vertical1 0\n"
            "release Key.W\n"
            "frames 1\n"
            "axis Horizontal 0\n"
            "frames 1\n");
}

TEST_F(InputRecorderTest, InterfacePressesComeBeforeTheFrameTheyHappenedIn) {
  Reset(Seeded(3));
  auto& recorder = static_cast<InputRecorder&>(
      engine().AddSystem(std::make_unique<InputRecorder>(engine(), m_script)));
  Frames(2);
  // The two frames already run must be written out before this step, or the replay would click too
  // early.
  recorder.NoteStep("click Canvas/HUD/PauseButton");  // as the interface does in BeginFrame
  Frames(1);
  recorder.NoteStep("slider Canvas/PauseWindow/MusicSlider 0.25");
  // Two steps before the same frame keep their call order, with no "frames" line between them.
  recorder.NoteStep("toggle Canvas/PauseWindow/MuteToggle off");
  Frames(1);
  recorder.Finish();
  EXPECT_EQ(m_script.str(),
            "# seed 3\n"
            "frames 2\n"
            "click Canvas/HUD/PauseButton\n"
            "frames 1\n"
            "slider Canvas/PauseWindow/MusicSlider 0.25\n"
            "toggle Canvas/PauseWindow/MuteToggle off\n"
            "frames 1\n");
}

TEST_F(InputRecorderTest, ReplayHeadlessPublishesTheSameInputInTheSameFrames) {
  const std::uint64_t seed = 1234;
  Reset(Seeded(seed));
  const auto past = static_cast<Sint16>(0.575 * 32767 + 0.5);
  // The gaps matter as much as the events, since quiet stretches such as frames 5 to 9 must be
  // replayed at the right length. Frame 2 taps Space within one frame. In frame 12 the mouse's
  // -0.875 outweighs the stick's 0.54 on Vertical, and in frame 13 the motion is gone and the
  // stick's value shows.
  const std::map<int, std::vector<SDL_Event>> events = {
      {0, {KeyEvent(SDLK_w, true), MotionEvent(3, -2)}},
      {2, {KeyEvent(SDLK_SPACE, true), KeyEvent(SDLK_SPACE, false), KeyEvent(SDLK_j, true)}},
      // A second attack input while J holds: a fresh down on a held button.
      {3, {MouseButtonEvent(SDL_BUTTON_LEFT, true)}},
      {4, {PadAxisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, past), KeyEvent(SDLK_LSHIFT, true)}},
      {10, {KeyEvent(SDLK_w, false), KeyEvent(SDLK_s, true), KeyEvent(SDLK_ESCAPE, true)}},
      {11, {KeyEvent(SDLK_ESCAPE, false), MouseButtonEvent(SDL_BUTTON_LEFT, false)}},
      {12, {MotionEvent(-5, 7), PadAxisEvent(0, SDL_CONTROLLER_AXIS_RIGHTY, -20000)}},
      {15,
       {KeyEvent(SDLK_s, false), KeyEvent(SDLK_j, false), KeyEvent(SDLK_LSHIFT, false),
        PadAxisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, 0),
        PadAxisEvent(0, SDL_CONTROLLER_AXIS_RIGHTY, 0)}},
  };
  const int frames = 20;
  PublishedProbe* live = nullptr;
  const std::string text = Record(events, frames, &live);
  // A copy, because the probe is destroyed with the first engine before the replay begins.
  const std::vector<Published> recorded = live->frames;
  ASSERT_EQ(recorded.size(), static_cast<std::size_t>(frames));
  ASSERT_TRUE(text.starts_with("# seed 1234\n")) << text;

  std::string error;
  auto script = ScenarioScript::Parse(text, "recorded.scn", error);
  ASSERT_TRUE(script) << error;
  // The feed and the recorder go with this engine, leaving the script as the only source of input
  // in the second run.
  ShutDown();
  Reset(Seeded(seed));
  auto& replay =
      static_cast<PublishedProbe&>(engine().AddSystem(std::make_unique<PublishedProbe>(engine())));
  std::ostringstream out, err;
  ASSERT_EQ(script->Run(engine(), logLines(), out, err), 0) << err.str();
  // Stops the test on a different length, so the loop below cannot index past the end of the
  // replay.
  ASSERT_EQ(replay.frames.size(), recorded.size()) << text;
  for (std::size_t i = 0; i < recorded.size(); ++i)
    EXPECT_EQ(replay.frames[i], recorded[i]) << "frame " << i << "\n" << text;
  // The session did exercise what it claims to.
  EXPECT_TRUE(recorded[2].buttons.count("Jump"));
  // Down and held with no up: J has held Attack since frame 2, and the click makes it newly down
  // again.
  EXPECT_EQ(recorded[3].buttons.at("Attack"), std::make_tuple(true, true, false));
}

TEST_F(InputRecorderTest, FileThatCannotBeMadeIsOneError) {
  std::string error;
  // The parent folders do not exist and are not created, so the result is null and the reason is
  // left in error.
  EXPECT_EQ(InputRecorder::ToFile(engine(), tempDir() / "no" / "such" / "x.scn", error), nullptr);
  EXPECT_EQ(error, (tempDir() / "no" / "such" / "x.scn").string() + ": cannot be written");
}

}  // namespace
}  // namespace rb
