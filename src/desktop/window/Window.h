#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace rb {

/// How the game window is made.
struct WindowOptions {
  std::string title = "Rescue Brawl";
  /// Size in screen units (the drawable may be larger on a high-DPI display).
  int width = 1280;
  int height = 720;
  /// Never shown (tests and screenshots under Xvfb).
  bool hidden = false;
  /// Desktop-sized borderless fullscreen from the start (F11 toggles it later).
  bool fullscreen = false;
  bool resizable = true;
  /// Ask for a drawable in device pixels on high-DPI displays.
  bool highDpi = true;
  /// Multisample count asked for; the window falls back to none when it is not offered.
  int msaa = 4;
  /// Swap on the display's vertical blank, but only when it refreshes at 60 Hz: the game
  /// steps 60 frames a second, and any other rate would make vsync fight the pacing.
  bool vsyncAt60Hz = true;
  /// Take SDL's invisible "offscreen" or "dummy" video driver as a display. SDL falls back
  /// to them when there is no X11 or Wayland display; a player would then see nothing, so
  /// only tests (and an explicit SDL_VIDEODRIVER) take them.
  bool allowOffscreen = false;
};

/// Why a window could not be made.
enum class WindowError {
  None,
  /// No video driver or no display to open a window on.
  NoDisplay,
  /// A window, but no OpenGL ES 3.0 context for it.
  NoContext,
};

class Window;

/// The outcome of Window::Open: a window, or the cause in one line.
struct WindowOpenResult {
  std::unique_ptr<Window> window;
  WindowError error = WindowError::None;
  /// "no display (...)" or "no OpenGL ES 3.0 context: <SDL's reason>"; empty on success.
  std::string message;
};

/// An SDL window with a current OpenGL ES 3.0 context, double-buffered. Owns the SDL video
/// subsystem reference it took. Main thread only; one window per process is what the game
/// uses, though nothing here forbids more.
class Window {
 public:
  /// Starts SDL video and makes the window and its context (current on return).
  static WindowOpenResult Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  /// Shows the frame drawn into the back buffer.
  void Swap();
  /// Size of the GL drawable in pixels (what the renderer's viewport should be).
  Size DrawableSize() const;
  /// Size of the window in screen units.
  Size WindowSize() const;
  /// The back buffer as RGBA8, top row first (GL's bottom-up rows flipped). Call after
  /// drawing and before Swap: the back buffer is undefined once swapped.
  std::vector<std::uint8_t> ReadPixels() const;

  /// Desktop-sized fullscreen on or off; false when the display refused.
  bool SetFullscreen(bool on);
  bool Fullscreen() const;
  /// Swap interval 1 (true) or 0; the front end turns it off to draw as fast as it can.
  bool SetVsync(bool on);
  bool Vsync() const { return m_vsync; }
  /// Multisample count the context really got (0 when MSAA was not offered).
  int Samples() const { return m_samples; }
  /// Refresh rate of the window's display in Hz, 0 when the display does not say.
  int RefreshRate() const;
  /// The GL_VERSION string of the context.
  const std::string& GlVersion() const { return m_glVersion; }

  /// SDL's id for the window, to match window events.
  std::uint32_t Id() const;
  SDL_Window* sdl() const { return m_window; }

 private:
  Window() = default;

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;  // SDL_GLContext
  int m_samples = 0;
  bool m_vsync = false;
  std::string m_glVersion;
};

}  // namespace rb
