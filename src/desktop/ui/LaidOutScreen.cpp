/*
 * Answers what a point hits, where a widget lies and which widgets the focus can reach, all from
 * one cached layout of the current scene. The queries go through Refresh, which computes the
 * layout again only when the cache is stale, and then combine it with the advertisements on
 * screen. Focus reachability and menu mode are derived from the same hit tests that serve the
 * pointer.
 */
#include "desktop/ui/LaidOutScreen.h"

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"

namespace rb {

namespace {

bool IsSwipe(const OnScreenControl* control) { return control && control->kind == "swipe"; }

Component* WidgetOf(const UiHit& hit) {
  if (hit.button) return hit.button;
  if (hit.toggle) return hit.toggle;
  if (hit.slider) return hit.slider;
  return hit.control;
}

// The widget the focus keys could reach on this element, if it takes presses now.
Component* Focusable(const UiElement& e) {
  if (e.button) return e.button->interactable ? e.button : nullptr;
  if (e.toggle) return e.toggle->interactable ? e.toggle : nullptr;
  if (e.slider) return e.slider->interactable ? e.slider : nullptr;
  return nullptr;
}

}  // namespace

// The layout service is looked up once here, so one added to the engine later is not picked up.
LaidOutScreen::LaidOutScreen(Engine& engine) : m_engine(engine), m_layout(engine.Find<UiLayout>()) {
  if (m_layout) return;
  m_own = std::make_unique<UiLayout>();
  m_layout = m_own.get();
}

void LaidOutScreen::SetScreen(const UiScreen& screen) {
  const UiScreen& s = m_screen;
  // Only a real change drops the cached layout, so passing the same screen again costs no new
  // layout.
  if (s.width != screen.width || s.height != screen.height ||
      s.safeArea.left != screen.safeArea.left || s.safeArea.top != screen.safeArea.top ||
      s.safeArea.right != screen.safeArea.right || s.safeArea.bottom != screen.safeArea.bottom)
    m_fresh = false;
  m_screen = screen;
}

const UiLayout& LaidOutScreen::Refresh() {
  Scene& scene = m_engine.scene();
  const std::int64_t frame = m_engine.time().FrameCount();
  // Widgets moved within a frame already laid out keep their old rects here until Invalidate is
  // called or the frame count changes.
  if (m_fresh && frame == m_frame && &scene == m_scene) return *m_layout;
  m_layout->SetScreen(m_screen);
  m_layout->Compute(scene);
  m_fresh = true;
  m_frame = frame;
  m_scene = &scene;
  return *m_layout;
}

AdScreen* LaidOutScreen::Ads() {
  AdNetworks* ads = m_engine.Find<AdNetworks>();
  return ads ? &ads->screen() : nullptr;
}

UiHit LaidOutScreen::HitAt(Vec2 point) {
  const UiLayout& layout = Refresh();
  const UiHit hit = HitTest(layout, Ads(), point);
  if (hit.kind != UiHitKind::Control) return hit;
  // The second test leaves the advertisements out: the first one included them and still came back
  // with a control.
  if (m_controlsHidden) return HitSkippingControls(layout, point, true);
  if (!IsSwipe(hit.control)) return hit;
  const UiHit under = HitSkippingControls(layout, point, false);
  // The swipe area keeps the press only when nothing lies under it; a button beneath it wins.
  return under.kind == UiHitKind::Nothing ? hit : under;
}

UiHit LaidOutScreen::HitSkippingControls(const UiLayout& layout, Vec2 point, bool skipAll) const {
  return HitTest(layout, nullptr, point,
                 [&](const OnScreenControl& c) { return skipAll || IsSwipe(&c); });
}

std::optional<UiRect> LaidOutScreen::RectOf(const Component& widget) {
  const UiElement* e = Refresh().Find(widget.gameObject());
  if (!e) return std::nullopt;
  return e->rect;
}

std::vector<FocusCandidate> LaidOutScreen::FocusCandidates() {
  const UiLayout& layout = Refresh();
  AdScreen* ads = Ads();
  std::vector<FocusCandidate> out;
  // A full-screen advertisement leaves nothing to focus, which also makes MenuMode false while it
  // is up.
  if (ads && ads->Overlay()) return out;
  for (const UiElement& e : layout.elements()) {
    Component* widget = Focusable(e);
    // HitAt calls Refresh again inside this loop, but the layout is still fresh, so the elements
    // being walked are not rebuilt.
    if (!widget || !(e.rect.width > 0 && e.rect.height > 0)) continue;
    // Reachable where a finger would reach it: nothing of a window on top covers its centre.
    if (WidgetOf(HitAt(e.rect.Center())) == widget) out.push_back({widget, e.rect});
  }
  return out;
}

bool LaidOutScreen::MenuMode() {
  const UiLayout& layout = Refresh();
  for (const UiElement& e : layout.elements()) {
    if (!e.control) continue;
    // Tested directly rather than through HitAt, which skips hidden controls: play with a gamepad
    // hides them and must still not count as a menu.
    const UiHit hit = HitTest(layout, Ads(), e.rect.Center());
    if (hit.kind == UiHitKind::Control) return false;  // play: the controls are reachable
  }
  return !FocusCandidates().empty();
}

}  // namespace rb
