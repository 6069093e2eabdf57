#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "desktop/window/WindowEvents.h"
#include "support/LevelFixture.h"

namespace rb {
namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The window's events reach a real level and the real menu headless, as the front end hands
// them over at the start of a frame.
class WindowEventsTest : public test::LevelFixture {
 protected:
  WindowEvents& Events() {
    if (!m_events) m_events = std::make_unique<WindowEvents>(engine(), [this] { m_toggles++; });
    return *m_events;
  }
  // One frame in which `events` arrived.
  void Frame(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) Events().Handle(e);
    Frames(1);
    Events().EndFrame();
  }
  float Scale() { return engine().time().TimeScale(); }

  std::unique_ptr<WindowEvents> m_events;
  int m_toggles = 0;
};

TEST_F(WindowEventsTest, LosingFocusInALevelOpensItsPauseWindowAndStopsTheSound) {
  LoadLevel();
  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(Scale(), 0);
  EXPECT_TRUE(Events().AudioPaused());

  // Coming back leaves the game paused: the player continues when ready.
  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  EXPECT_FALSE(Events().AudioPaused());
  engine().input().Press("Cancel");
  Frame({});
  EXPECT_FALSE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(WindowEventsTest, MinimisingHoldsGameTimeAndRestoringGivesTheGamesScaleBack) {
  LoadLevel();
  // Focus goes first, then the window: one interruption, one pause.
  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  Frame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(Events().Minimised());
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(Events().Minimised());
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(Scale(), 0);  // the pause window's own stop, not undone by the restore

  // Minimised in one go (no focus event first): the pause still opens in that frame.
  engine().input().Press("Cancel");
  Frame({});
  ASSERT_FLOAT_EQ(Scale(), 1);
  Frame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(WindowEventsTest, TheMenuIsLeftAsItIsButItsTimeStopsWhileMinimised) {
  RegisterGameComponents(engine().components());
  test::SeedFirstRun(engine().settings());
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  Frames(2);
  auto activity = [&] {
    std::vector<bool> active;
    for (const auto& o : scene().Objects()) active.push_back(o->activeInHierarchy());
    return active;
  };
  const std::vector<bool> before = activity();

  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(activity(), before);
  EXPECT_FLOAT_EQ(Scale(), 1);

  Frame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_FLOAT_EQ(Scale(), 0);
  const double clock = engine().time().GameTime();
  for (int i = 0; i < 10; ++i) Frame({});
  EXPECT_DOUBLE_EQ(engine().time().GameTime(), clock);
  // Something of the game's sets a scale while the window is away: it is what comes back.
  engine().time().SetTimeScale(0.5f);
  Frame({});
  EXPECT_FLOAT_EQ(Scale(), 0);
  Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_EQ(activity(), before);
}

TEST_F(WindowEventsTest, ClosingQuitsAndF11TogglesFullscreenOncePerPress) {
  LoadLevel();
  Frame({KeyDown(SDLK_F11), KeyDown(SDLK_F11, true), KeyDown(SDLK_a)});
  EXPECT_EQ(m_toggles, 1);
  EXPECT_FALSE(engine().QuitRequested());
  Frame({WindowEvent(SDL_WINDOWEVENT_CLOSE)});
  EXPECT_TRUE(engine().QuitRequested());

  Reset();
  m_events.reset();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Events().Handle(quit));
  EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace
}  // namespace rb
