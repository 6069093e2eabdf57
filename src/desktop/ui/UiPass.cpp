#include "desktop/ui/UiPass.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/render/WorldRenderer.h"
#include "desktop/text/TextRenderer.h"
#include "desktop/window/Window.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"

namespace rb {

namespace {

// The frame-time overlay is never drawn smaller than at this canvas scale.
constexpr float kMinFigureScale = 0.75f;

}  // namespace

UiPass::UiPass(Engine& engine, Window& window, const WorldRenderer* world)
    : m_engine(engine),
      m_window(window),
      m_world(world),
      m_screen(engine),
      m_input(engine.input()),
      m_text(std::make_unique<TextRenderer>()),
      m_sprites(engine.log(), engine.Find<SpriteLibrary>()),
      m_canvases(m_text.get(), m_sprites),
      m_adverts(m_text.get(), m_sprites) {}

UiPass::~UiPass() {
  // Held buttons and axes would otherwise outlive the fingers that held them.
  m_input.router().CancelAll();
  m_sprites.Clear();
}

bool UiPass::Init(std::string& error) {
  if (!m_renderer.Init(error)) return false;
  m_text->Init(m_engine.log());  // what failed is logged; the fonts that opened still draw
  return true;
}

UiScreen UiPass::ScreenNow() const {
  const Window::Size size = m_window.DrawableSize();
  UiScreen screen;
  screen.width = size.width;
  screen.height = size.height;
  screen.safeArea = m_safeArea;
  return screen;
}

float UiPass::DefaultScale() const {
  const UiRect safe = m_screen.screen().SafeRect();
  return Canvas::DefaultScaleFor({safe.width, safe.height});
}

bool UiPass::HandleEvent(const SDL_Event& event) {
  m_screen.SetScreen(ScreenNow());
  if (&m_engine.scene() != m_scene) {
    // Whatever the fingers held went with the last scene.
    m_input.router().CancelAll();
    m_scene = &m_engine.scene();
  }
  const Window::Size drawable = m_window.DrawableSize();
  const Window::Size window = m_window.WindowSize();
  UiInputContext context;
  context.drawableSize = {static_cast<float>(drawable.width), static_cast<float>(drawable.height)};
  if (window.width > 0 && window.height > 0)
    context.pixelsPerWindowUnit = {context.drawableSize.x / static_cast<float>(window.width),
                                   context.drawableSize.y / static_cast<float>(window.height)};
  context.pointerLocked = m_pointerLocked;
  m_input.SetContext(context);
  m_screen.SetControlsHidden(m_input.router().ControlsHidden());
  const bool used = m_input.HandleEvent(event, m_screen);
  m_screen.SetControlsHidden(m_input.router().ControlsHidden());
  return used;
}

void UiPass::BeginFrame() { m_input.BeginFrame(DefaultScale()); }

const Component* UiPass::Hovered() {
  const std::optional<Vec2> at = m_input.Hover();
  if (!at || m_pointerLocked) return nullptr;
  const UiHit hit = m_screen.HitAt(*at);
  if (hit.button) return hit.button;
  if (hit.toggle) return hit.toggle;
  return hit.slider;
}

void UiPass::Draw(Scene&, int width, int height) {
  UiScreen screen = ScreenNow();
  screen.width = width;
  screen.height = height;
  m_screen.SetScreen(screen);
  m_screen.SetControlsHidden(m_input.router().ControlsHidden());
  // The frame's scripts ran since the events were laid out for: windows opened, bars moved.
  m_screen.Invalidate();
  const UiLayout& layout = m_screen.Refresh();
  AdScreen* ads = m_screen.Ads();
  const AdLayout adLayout = LayoutAds(ads, screen);
  const float scale = DefaultScale();
  const UiRect safe = screen.SafeRect();
  const PixelRect safeArea{safe.x, safe.y, safe.width, safe.height};

  FocusNavigator& focus = m_input.focus();
  // A shown focus follows the screen: a window that closed takes it to the next one's first.
  if (focus.Visible() || focus.Focused()) focus.SetCandidates(m_screen.FocusCandidates());
  UiLook look;
  look.router = &m_input.router();
  look.focused = adLayout.overlay ? nullptr : focus.Focused();
  look.hovered = Hovered();
  look.controlsHidden = m_input.router().ControlsHidden();

  m_frameTimes.Add(m_engine.LastFrameTimings(), m_world ? m_world->stats().drawCalls : 0,
                   m_drawCalls);
  // Every text is laid out before any is placed, so the atlas grows (if it must) while no
  // quad of this frame points into it yet.
  m_canvases.PrepareTexts(layout);
  m_adverts.PrepareTexts(ads, adLayout, scale);
  // Figures for developers stay legible in a small window, where the interface shrinks.
  const float figureScale = std::max(scale, kMinFigureScale);
  if (m_input.FrameTimesShown()) m_frameTimes.PrepareTexts(*m_text, safeArea, figureScale);
  m_text->UploadAtlas();

  m_batch.Clear();
  m_canvases.Draw(layout, look, m_batch);
  m_adverts.Draw(ads, adLayout, scale, m_input.AdvertCloseFocused(), m_batch);
  if (m_input.FrameTimesShown()) m_frameTimes.Draw(*m_text, safeArea, figureScale, m_batch);
  m_drawCalls = m_renderer.Draw(m_batch, width, height);
}

}  // namespace rb
