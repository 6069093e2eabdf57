#include "desktop/window/WindowEvents.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"

namespace rb {

WindowEvents::WindowEvents(Engine& engine, std::function<void()> toggleFullscreen)
    : m_engine(engine), m_toggleFullscreen(std::move(toggleFullscreen)) {}

bool WindowEvents::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_engine.Quit();  // the run loop ends after this frame, as the menu's quit does
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym != SDLK_F11 || event.key.repeat) return false;
      if (m_toggleFullscreen) m_toggleFullscreen();
      return true;
    case SDL_WINDOWEVENT: break;
    default: return false;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: m_engine.Quit(); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_focused = false;
      LeaveScreen();
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_focused = true;
      m_pausePressed = false;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (m_minimised) return true;
      m_minimised = true;
      LeaveScreen();
      m_holdPending = true;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (!m_minimised) return true;
      m_minimised = false;
      m_holdPending = false;
      if (m_holding) m_engine.time().SetTimeScale(m_savedScale);
      m_holding = false;
      return true;
    default: return false;
  }
}

void WindowEvents::LeaveScreen() {
  // One press per time away: a focus loss followed by a minimise is one interruption, and a
  // second press would open the pause window again over itself, resetting its sliders.
  if (m_pausePressed) return;
  m_pausePressed = true;
  m_engine.input().Press(kPauseButton);
}

void WindowEvents::EndFrame() {
  if (m_holdPending) {
    m_holdPending = false;
    m_holding = true;
    m_savedScale = m_engine.time().TimeScale();
    m_engine.time().SetTimeScale(0);
    return;
  }
  // Something of the game's set a scale while the window was away (an advert closing):
  // that is the scale to come back to, and the game stays still until then.
  if (m_holding && m_engine.time().TimeScale() != 0) {
    m_savedScale = m_engine.time().TimeScale();
    m_engine.time().SetTimeScale(0);
  }
}

}  // namespace rb
