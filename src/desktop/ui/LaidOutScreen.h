#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace rb {

class Engine;
class Scene;

/// The interface of the engine's current scene as the pointer and focus input see it: the
/// engine's UiLayout (laid out afresh whenever asked after a change) and its AdScreen.
/// Headless.
///
/// Presses meet the full-screen advertisement first, then banners, then the canvases from
/// the top down, and a swipe area last: a look area spread under the HUD takes only presses
/// that nothing else takes. Hidden on-screen controls take none at all.
class LaidOutScreen : public UiInputScene {
 public:
  explicit LaidOutScreen(Engine& engine);

  /// The screen laid out for (the drawable and its safe area); changes invalidate.
  void SetScreen(const UiScreen& screen);
  const UiScreen& screen() const { return m_screen; }
  void SetControlsHidden(bool hidden) { m_controlsHidden = hidden; }
  /// Lays out the current scene now unless that was done since the last Invalidate, the
  /// last frame or the last scene change. The layout is then good until one of those.
  const UiLayout& Refresh();
  /// The engine's layout service (laid out by Refresh).
  const UiLayout& layout() const { return *m_layout; }

  UiHit HitAt(Vec2 point) override;
  std::optional<UiRect> RectOf(const Component& widget) override;
  AdScreen* Ads() override;
  std::vector<FocusCandidate> FocusCandidates() override;
  bool MenuMode() override;
  void Invalidate() override { m_fresh = false; }

 private:
  // The topmost press-taker at `point` that is not an on-screen control of a kind skipped.
  UiHit HitSkippingControls(const UiLayout& layout, Vec2 point, bool skipAll) const;

  Engine& m_engine;
  std::unique_ptr<UiLayout> m_own;  // when the engine has no layout service of its own
  UiLayout* m_layout;
  UiScreen m_screen;
  bool m_controlsHidden = false;
  bool m_fresh = false;
  std::int64_t m_frame = -1;
  const Scene* m_scene = nullptr;
};

}  // namespace rb
