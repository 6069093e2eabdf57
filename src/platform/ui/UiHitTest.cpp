/*
 * Finds what a press at a screen point reaches and works out where adverts lie. HitTest takes the
 * advert rects from LayoutAds, then walks canvases and their elements from last to first. The
 * element that takes the press hands it to the nearest widget at or above it in the parent chain.
 * The returned UiHit points into the layout, so it must not outlive the layout's elements.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/ads/AdScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace rb {

namespace {

// A default canvas's scale: the advert and banners keep their size as the interface does.
float DefaultScale(const UiRect& safe) {
  return Canvas::DefaultScaleFor({safe.width, safe.height});
}

UiRect Anchored(const UiRect& area, ScreenAnchor anchor, float width, float height) {
  float fx = 0, fy = 0;  // shares of the free space left and above
  switch (anchor) {
    case ScreenAnchor::TopLeft: break;
    case ScreenAnchor::TopCenter: fx = 0.5f; break;
    case ScreenAnchor::TopRight: fx = 1; break;
    case ScreenAnchor::Center: fx = fy = 0.5f; break;
    case ScreenAnchor::BottomLeft: fy = 1; break;
    case ScreenAnchor::BottomCenter: fx = 0.5f, fy = 1; break;
    case ScreenAnchor::BottomRight: fx = fy = 1; break;
  }
  // The share applies to the space left over, not to the whole area: a 200 wide banner centred in
  // an area 1000 wide at x 0 starts at 800 * 0.5 = 400.
  return {area.x + (area.width - width) * fx, area.y + (area.height - height) * fy, width, height};
}

bool TakesPresses(const UiElement& e) {
  return (e.image && e.image->raycastTarget) || e.button || e.toggle || e.slider || e.control;
}

UiHit WidgetHit(const UiElement& e, Vec2 point) {
  UiHit hit;
  hit.element = &e;
  hit.button = e.button;
  hit.toggle = e.toggle;
  hit.slider = e.slider;
  hit.control = e.control;
  // One widget an object: a button wins over a toggle, a slider or a control beside it.
  hit.kind = e.button   ? UiHitKind::Button
             : e.toggle ? UiHitKind::Toggle
             : e.slider ? UiHitKind::Slider
                        : UiHitKind::Control;
  // Screen y grows downwards, so height is measured back from the bottom edge: with the bottom at
  // 150 and a height of 50, a point at y 110 gives 0.8. The shares can leave 0..1 when a child
  // reaching outside the widget took the press. An empty rect keeps 0, 0 and avoids dividing by
  // zero.
  if (e.rect.width > 0 && e.rect.height > 0)
    hit.local = {(point.x - e.rect.x) / e.rect.width, (e.rect.Bottom() - point.y) / e.rect.height};
  return hit;
}

}  // namespace

AdLayout LayoutAds(const AdScreen* ads, const UiScreen& screen) {
  AdLayout out;
  if (!ads) return out;
  const UiRect safe = screen.SafeRect();
  const float scale = DefaultScale(safe);
  if (ads->Overlay()) {
    out.overlay = true;
    // The advert covers the full screen, while its close button is placed from the safe area: with
    // a right edge at 1600 and scale 1, its x is 1600 - 24 - 80 = 1496.
    out.advert = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const float side = kAdvertCloseSize * scale;
    const float margin = kAdvertCloseMargin * scale;
    out.closeButton = {safe.Right() - margin - side, safe.y + margin, side, side};
  }
  for (const AdBanner& banner : ads->Banners())
    out.banners.push_back(Anchored(safe, banner.anchor, static_cast<float>(banner.width) * scale,
                                   static_cast<float>(banner.height) * scale));
  return out;
}

UiHit HitTest(const UiLayout& layout, const AdScreen* ads, Vec2 point,
              const std::function<bool(const OnScreenControl&)>& skipControl) {
  UiHit hit;
  const AdLayout adverts = LayoutAds(ads, layout.screen());
  if (adverts.overlay) {
    hit.kind = adverts.closeButton.Contains(point) ? UiHitKind::AdvertClose : UiHitKind::Advert;
    return hit;
  }
  // The newest banner is drawn last, on top.
  for (int i = static_cast<int>(adverts.banners.size()) - 1; i >= 0; --i) {
    if (adverts.banners[static_cast<std::size_t>(i)].Contains(point)) {
      hit.kind = UiHitKind::Banner;
      hit.banner = i;
      return hit;
    }
  }
  const std::vector<UiElement>& elements = layout.elements();
  for (auto c = layout.canvases().rbegin(); c != layout.canvases().rend(); ++c) {
    // Testing before decrementing lets the unsigned index stop at first even when that is 0: first
    // 2 and end 5 visit 4, 3, 2, and an empty canvas visits nothing.
    for (std::size_t i = c->end; i-- > c->first;) {
      const UiElement& e = elements[i];
      if (!e.rect.Contains(point) || !TakesPresses(e)) continue;
      const UiElement* owner = nullptr;
      // The climb starts at the element itself and ends at the first widget or at a negative
      // parent index.
      for (int j = static_cast<int>(i); j >= 0 && !owner; j = elements[static_cast<std::size_t>(j)].parent) {
        const UiElement& o = elements[static_cast<std::size_t>(j)];
        if (o.button || o.toggle || o.slider || o.control) owner = &o;
      }
      // The search goes on with the elements beneath. Children whose nearest widget is this
      // control are passed over the same way, but a button nested in it is its own owner and still
      // takes the press.
      if (owner && owner->control && skipControl && skipControl(*owner->control)) continue;
      if (owner) return WidgetHit(*owner, point);
      hit.kind = UiHitKind::Blocked;
      hit.element = &e;
      return hit;
    }
  }
  return hit;
}

}  // namespace rb
