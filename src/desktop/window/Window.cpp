/*
 * Opens an SDL window with an OpenGL ES context and wraps what can be done with it. Open starts
 * the video subsystem, tries window and context together, checks what the driver gave, and only
 * then hands the Window out. On a failure after that start, the half-made Window is destroyed on
 * return, which undoes what was done so far. The other methods pass through to SDL, except
 * ReadPixels, which reads through GL and so needs the context current.
 */
#include "desktop/window/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>

namespace rb {

namespace {

// Mesa reports a refresh of 59 or 61 for many 60 Hz panels; both are the game's rate.
bool IsSixtyHz(int hz) { return hz >= 59 && hz <= 61; }

// SDL reads these attributes when it creates the window and context, so they are set before each
// try. The reset clears the previous try's values.
void AskForContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

WindowOpenResult Window::Open(const WindowOptions& options) {
  WindowOpenResult result;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    result.error = WindowError::NoDisplay;
    result.message = std::string("no display (") + SDL_GetError() + ")";
    return result;
  }
  // Made right after SDL_InitSubSystem succeeded, so its destructor pairs each successful start
  // with one quit, on the early returns too. A failed start returns before this and quits nothing.
  std::unique_ptr<Window> window(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER was chosen on purpose and passes. With the variable unset or
  // empty, "dummy" or "offscreen" ends here as NoDisplay.
  if (!options.allowOffscreen && driver && !(asked && *asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    result.error = WindowError::NoDisplay;
    result.message = std::string(
                         "no display (no X11 or Wayland display to open a window on; SDL "
                         "offered only its invisible \"") +
                     driver + "\" driver)";
    return result;
  }

  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Multisampling first; a driver that has no such visual makes the window fail or the
  // context fail, so both are retried once without it.
  std::string lastError;
  std::vector<int> tries{0};
  // With msaa 4 the tries are 4, then 0; with msaa 0 there is a single try.
  if (options.msaa > 0) tries.insert(tries.begin(), options.msaa);
  for (int samples : tries) {
    AskForContext(samples);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!sdlWindow) {
      lastError = SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
      lastError = SDL_GetError();
      // The next try needs a new window, as the pixel format is fixed when a window is created.
      SDL_DestroyWindow(sdlWindow);
      continue;
    }
    // Stored only once both exist, so a null m_context after the loop means that every try failed.
    window->m_window = sdlWindow;
    window->m_context = context;
    break;
  }
  if (!window->m_context) {
    result.error = WindowError::NoContext;
    result.message = "no OpenGL ES 3.0 context: " + lastError;
    return result;  // the destructor gives the video subsystem back
  }

  // Asks what the context really has, as the attributes set earlier were only requests.
  int major = 0, profile = 0, buffers = 0, samples = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  window->m_glVersion = version ? version : "";
  // A driver may hand out an older context than asked for; the renderer needs ES 3.
  if (profile != SDL_GL_CONTEXT_PROFILE_ES || major < 3 ||
      window->m_glVersion.rfind("OpenGL ES 3", 0) != 0) {
    result.error = WindowError::NoContext;
    result.message = "no OpenGL ES 3.0 context: the driver offered \"" +
                     (window->m_glVersion.empty() ? std::string("nothing") : window->m_glVersion) +
                     "\"";
    return result;
  }
  // Stays 0 without a multisample buffer, whatever sample count is reported.
  window->m_samples = buffers > 0 ? samples : 0;
  // The swap interval belongs to the current context, so this follows its creation. A 60 Hz
  // display gets vsync if asked for; 144 Hz, or an unknown rate of 0, turns it off.
  window->SetVsync(options.vsyncAt60Hz && IsSixtyHz(window->RefreshRate()));
  result.window = std::move(window);
  return result;
}

// Tears down in reverse order: the context, its window, then the subsystem both depend on. Either
// pointer may be null after a failed Open.
Window::~Window() {
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Swap() { SDL_GL_SwapWindow(m_window); }

Window::Size Window::DrawableSize() const {
  Size size;
  SDL_GL_GetDrawableSize(m_window, &size.width, &size.height);
  return size;
}

Window::Size Window::WindowSize() const {
  Size size;
  SDL_GetWindowSize(m_window, &size.width, &size.height);
  return size;
}

std::vector<std::uint8_t> Window::ReadPixels() const {
  const Size size = DrawableSize();
  // A drawable without area gives an empty vector, so callers should check before using the
  // pixels.
  if (size.width <= 0 || size.height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(size.width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.height));
  // Framebuffer 0 is the window's own. This binding and the pack alignment below are left changed
  // on return.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; images start at the top.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from both ends inwards. With height 3, rows 0 and 2 change places and row 1 stays.
  for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
    std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

bool Window::SetFullscreen(bool on) {
  return SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::Fullscreen() const {
  return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

bool Window::SetVsync(bool on) {
  const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  // After a refusal the interval in force is read back, so Vsync() tells the real state; -1, SDL's
  // adaptive vsync, counts as on.
  m_vsync = ok ? on : SDL_GL_GetSwapInterval() != 0;
  return ok;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(m_window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(m_window); }

}  // namespace rb
