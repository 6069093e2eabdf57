#pragma once

#include <memory>
#include <string>

#include "desktop/ui/AdvertDrawer.h"
#include "desktop/ui/CanvasDrawer.h"
#include "desktop/ui/FrameTimeOverlay.h"
#include "desktop/ui/LaidOutScreen.h"
#include "desktop/ui/QuadBatch.h"
#include "desktop/ui/SpriteTextures.h"
#include "desktop/ui/UiInput.h"
#include "desktop/ui/UiRenderer.h"
#include "desktop/window/DrawPass.h"

union SDL_Event;

namespace rb {

class Engine;
class TextRenderer;
class Window;
class WorldRenderer;

/// The interface over the world: every screen canvas of the scene in UiLayout's order, the
/// advertisement overlay and banners over them, and the F3 frame-time overlay on top, in
/// drawable pixels (high-DPI aware) within the safe area. It also operates the interface:
/// the front end hands it every SDL event before the input mapper (HandleEvent says which it
/// used up) and calls BeginFrame after the pump (see UiInput for the rules).
///
/// Main thread, GL context current from Init to destruction.
class UiPass : public DrawPass {
 public:
  /// `world` (may be null) gives the world's draw calls to the frame-time overlay.
  UiPass(Engine& engine, Window& window, const WorldRenderer* world);
  ~UiPass() override;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Builds the GL program and opens the fonts. False with `error` when GL refuses; missing
  /// fonts are only logged (the interface then draws without texts).
  bool Init(std::string& error);

  /// Insets of the screen kept clear (a phone's notch); none on a desktop.
  void SetSafeArea(const SafeAreaInsets& insets) { m_safeArea = insets; }
  /// The front end's pointer lock (SDL relative mouse mode): the mouse is then the game's.
  void SetPointerLocked(bool locked) { m_pointerLocked = locked; }

  /// Takes one SDL event of the frame's pump; true when the interface used it up.
  bool HandleEvent(const SDL_Event& event);
  /// After the frame's events (and the mapper's publish): swipes publish their travel.
  void BeginFrame();

  void Draw(Scene& scene, int width, int height) override;

  UiInput& input() { return m_input; }
  LaidOutScreen& screen() { return m_screen; }
  /// Draw calls of the last Draw.
  int LastDrawCalls() const { return m_drawCalls; }
  const QuadBatch& batch() const { return m_batch; }

 private:
  UiScreen ScreenNow() const;
  float DefaultScale() const;
  const Component* Hovered();

  Engine& m_engine;
  Window& m_window;
  const WorldRenderer* m_world;
  SafeAreaInsets m_safeArea;
  bool m_pointerLocked = false;
  LaidOutScreen m_screen;
  UiInput m_input;
  UiRenderer m_renderer;
  std::unique_ptr<TextRenderer> m_text;  // null when no font opened
  SpriteTextures m_sprites;
  CanvasDrawer m_canvases;
  AdvertDrawer m_adverts;
  FrameTimeOverlay m_frameTimes;
  QuadBatch m_batch;
  const Scene* m_scene = nullptr;  // the scene the fingers pressed in
  int m_drawCalls = 0;
};

}  // namespace rb
