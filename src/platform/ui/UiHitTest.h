#pragma once

#include <functional>

#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiLayout.h"

namespace rb {

class AdScreen;
struct AdBanner;

/// What a press at a screen point reaches.
enum class UiHitKind {
  Nothing,  ///< no interface there: the press goes to the world (look swipes and the like)
  Blocked,  ///< an image that takes presses, with nothing pressable on it or above it
  Button,   ///< a Button (maybe not interactable: it still takes the press, and refuses)
  Toggle,
  Slider,
  Control,      ///< an OnScreenControl (joystick, swipe area, action button)
  AdvertClose,  ///< the close button of the full-screen advertisement
  Advert,       ///< anywhere else on the full-screen advertisement
  Banner        ///< an advertisement banner
};

/// The result of a hit test. For widget kinds, the widget and its element are set.
struct UiHit {
  UiHitKind kind = UiHitKind::Nothing;
  /// The element holding the widget hit (or the blocking image for Blocked).
  const UiElement* element = nullptr;
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
  OnScreenControl* control = nullptr;
  /// For Banner: its index in AdScreen::Banners().
  int banner = -1;
  /// The point within the element's rect: 0..1 from its left edge and from its BOTTOM edge.
  Vec2 local{0, 0};
};

/// Where the advertisement overlay and banners are on the screen; the desktop front end
/// draws them there, and the hit test uses the same rects.
struct AdLayout {
  /// A full-screen advertisement is on show.
  bool overlay = false;
  /// The whole screen while one is on show.
  UiRect advert;
  /// Its close button: a square in the top-right corner of the safe area.
  UiRect closeButton;
  /// One rect per AdScreen::Banners() entry, in that order, at its anchor in the safe area;
  /// a banner's size is in density-independent pixels, scaled as a default canvas is.
  std::vector<UiRect> banners;
};

/// Side of the advert's close button and its gap to the corner, in canvas units of a default
/// (1600 x 900 reference) canvas.
inline constexpr float kAdvertCloseSize = 80;
inline constexpr float kAdvertCloseMargin = 24;

/// The advertisement rects for `screen`; `ads` may be null (nothing on show).
AdLayout LayoutAds(const AdScreen* ads, const UiScreen& screen);

/// The topmost thing at `point` (screen pixels, y down) that takes a press, in the order a
/// finger meets them: the full-screen advertisement first (its close button, else the advert
/// itself: it takes every press), then banners, then screen canvases from the highest
/// sortingOrder down, each from its last-drawn element back. Inside a canvas an element
/// takes the press when its rect holds the point and it is a raycast target: an enabled
/// Image with raycastTarget, a Button, Toggle, Slider or OnScreenControl. The press then
/// belongs to the nearest Button, Toggle, Slider or OnScreenControl on that element or its
/// ancestors; without one it is Blocked there. Texts never take presses. `ads` may be null.
/// An OnScreenControl for which `skipControl` says true is passed over with all that lies on
/// it, as if it were not there (hidden on-screen controls, or a look area that must yield to
/// what lies under it).
UiHit HitTest(const UiLayout& layout, const AdScreen* ads, Vec2 point,
              const std::function<bool(const OnScreenControl&)>& skipControl = {});

}  // namespace rb
