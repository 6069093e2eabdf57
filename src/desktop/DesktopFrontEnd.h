#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rb {

class Engine;
class Window;
class WindowEvents;
class InputMapper;
class DrawPass;
class UiPass;
class WorldRenderer;

/// How the desktop front end runs.
struct DesktopOptions {
  /// Window size in screen units.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Never shown (tests).
  bool hidden = false;
  /// Draw the world (false: only the sky colour; tests of the window alone).
  bool drawWorld = true;
  /// Draw and operate the interface (screen canvases, adverts, the F3 overlay) over it.
  bool drawInterface = true;
  /// Open the sound device and play the engine's voices.
  bool sound = true;
  /// Run on SDL's invisible offscreen driver when there is no display (tests).
  bool allowOffscreen = false;
};

/// The game's window: pumps SDL events into the engine at the start of every frame (window
/// matters to WindowEvents, devices to the input mapper), draws the frame at its end and
/// shows it, follows the game's cursor lock with SDL's relative mouse mode, and paces the
/// simulation to 60 frames a second. Installed into the engine as a service
/// (engine.Find<DesktopFrontEnd>()) and frame-loop system by Install; swaps in the system's
/// app services. Main thread only; the GL context stays current on it.
class DesktopFrontEnd : public EngineSystem {
 public:
  /// Opens the window and joins `engine` (before its first scene loads). Null with `error`
  /// set to the cause ("no display (...)", "no OpenGL ES 3.0 context: ...") when no window
  /// can be had; the engine is then left as it was.
  static DesktopFrontEnd* Install(Engine& engine, const DesktopOptions& options,
                                  std::string& error);
  ~DesktopFrontEnd() override;
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

  /// Steps the engine exactly 60 frames a second by the clock (vsync or sleep), drawing once
  /// per turn, until the game quits or the window closes.
  void RunPaced();
  /// Stepping without the clock (scripts, --frames): every frame is drawn, as fast as the
  /// GL can, without waiting for the display.
  void SetUnpaced();
  /// Draws the state the engine is in now once more and writes it as a PNG of the drawable's
  /// size. False with `error` when the file cannot be written.
  bool WriteScreenshot(const std::filesystem::path& path, std::string& error);
  /// Draws the state the engine is in now once more and returns it as RGBA8, top row first,
  /// DrawableSize() pixels.
  std::vector<std::uint8_t> Capture();

  /// Adds a layer drawn after the ones already there (the interface over the world).
  void AddPass(std::unique_ptr<DrawPass> pass);

  Window& window() { return *m_window; }
  /// The world pass's renderer (its frame stats), or null when the world is not drawn.
  const WorldRenderer* worldRenderer() const { return m_world; }
  /// The interface pass (drawing and pointer, touch and focus input), or null without one.
  UiPass* ui() { return m_ui; }
  const WindowEvents& events() const { return *m_events; }
  /// Frames drawn and shown so far.
  long long FramesDrawn() const { return m_framesDrawn; }
  /// Frames of debt the pacer dropped because drawing could not keep up with 60 a second.
  long long FramesDropped() const { return m_framesDropped; }

  void BeginFrame(Scene& scene) override;
  void Draw(Scene& scene) override;
  void EndFrame(Scene& scene) override;

 private:
  DesktopFrontEnd(Engine& engine, std::unique_ptr<Window> window);
  /// Viewport, sky clear and every pass into the back buffer (no swap).
  void Render(Scene& scene);
  void ApplyCursorLock();

  Engine& m_engine;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<WindowEvents> m_events;
  std::unique_ptr<InputMapper> m_mapper;
  std::vector<std::unique_ptr<DrawPass>> m_passes;
  WorldRenderer* m_world = nullptr;  // owned by the first pass
  UiPass* m_ui = nullptr;            // owned by the pass after it
  bool m_drawThisFrame = true;       // false for the catch-up frames of a paced turn
  bool m_relativeMouse = false;
  bool m_gamepads = false;  // the game controller subsystem is ours to give back
  long long m_framesDrawn = 0;
  long long m_framesDropped = 0;
};

}  // namespace rb
