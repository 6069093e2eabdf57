/*
 * Stands in for a laid-out screen in tests of pointer input. A test adds rectangles with the hit
 * each should answer; HitAt and RectOf then search that one list, from opposite ends. The
 * remaining overrides hand out public fields, which a test may set or read directly between calls.
 */
#pragma once

#include <optional>
#include <vector>

#include "desktop/ui/UiInput.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rb::test {

/// A screen made of hand-placed rectangles, each answering a hit of its own: what the router
/// and the input see without a layout. The last region added is on top.
class FakeUiScene : public UiInputScene {
 public:
  struct Region {
    UiRect rect;
    UiHit hit;
  };

  // The returned reference points into the vector, so use it at once: the next Add may reallocate
  // and leave it dangling.
  UiHit& Add(const UiRect& rect, UiHitKind kind) {
    regions.push_back({rect, UiHit{}});
    regions.back().hit.kind = kind;
    return regions.back().hit;
  }
  void AddButton(const UiRect& r, Button& b) { Add(r, UiHitKind::Button).button = &b; }
  void AddToggle(const UiRect& r, Toggle& t) { Add(r, UiHitKind::Toggle).toggle = &t; }
  void AddSlider(const UiRect& r, Slider& s) { Add(r, UiHitKind::Slider).slider = &s; }
  void AddControl(const UiRect& r, OnScreenControl& c) { Add(r, UiHitKind::Control).control = &c; }

  UiHit HitAt(Vec2 point) override {
    // Searching from the back lets later regions cover earlier ones: a button added after a swipe
    // area wins where they overlap.
    for (auto it = regions.rbegin(); it != regions.rend(); ++it)
      if (it->rect.Contains(point)) return it->hit;
    return {};
  }
  std::optional<UiRect> RectOf(const Component& widget) override {
    for (const Region& r : regions) {
      // A region without a widget, such as a blocking panel, falls through to a null control and
      // so matches nothing.
      const Component* w = r.hit.button   ? static_cast<const Component*>(r.hit.button)
                           : r.hit.toggle ? static_cast<const Component*>(r.hit.toggle)
                           : r.hit.slider ? static_cast<const Component*>(r.hit.slider)
                                          : r.hit.control;
      if (w == &widget) return r.rect;
    }
    // A widget that was never added has no rectangle, or loses it once its region is removed.
    return std::nullopt;
  }
  AdScreen* Ads() override { return &ads; }
  std::vector<FocusCandidate> FocusCandidates() override { return candidates; }
  bool MenuMode() override { return menu; }
  // Nothing is cached here, so the call is only counted.
  void Invalidate() override { invalidations++; }

  std::vector<Region> regions;
  std::vector<FocusCandidate> candidates;
  bool menu = true;
  AdScreen ads;
  int invalidations = 0;
};

/// Opens a full-screen advertisement on `ads` (as a sandbox network would).
inline void OpenAdvert(AdScreen& ads, double length = 5) {
  AdOverlay overlay;
  overlay.length = length;
  ads.OpenOverlay(overlay);
}

}  // namespace rb::test
