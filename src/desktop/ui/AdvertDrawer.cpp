/*
 * Appends the quads of a running advertisement to the frame's batch: banner strips first, then the
 * full-screen card and its close button over them, and the labels last. PrepareTexts and Draw
 * share Texts, which builds the same requests either way and adds quads only when it is given a
 * batch. The early pass therefore lays out just the strings that Draw needs, provided the state
 * behind them has not changed in between. Without a text renderer the shapes are still drawn,
 * without labels.
 */
#include "desktop/ui/AdvertDrawer.h"

#include <algorithm>
#include <cmath>

#include "desktop/text/TextRenderer.h"
#include "desktop/ui/CanvasDrawer.h"
#include "desktop/ui/SpriteTextures.h"
#include "desktop/ui/UiText.h"
#include "platform/ads/AdScreen.h"

namespace rb {

namespace {

constexpr Color kCard{0.2f, 0.36f, 0.62f, 1};
constexpr Color kCardText{1, 1, 1, 1};
constexpr Color kBanner{0.96f, 0.94f, 0.84f, 1};
constexpr Color kBannerEdge{0.55f, 0.5f, 0.35f, 1};
constexpr Color kBannerText{0.25f, 0.22f, 0.12f, 1};
constexpr Color kCloseButton{0.92f, 0.92f, 0.94f, 1};
constexpr Color kCloseMark{0.1f, 0.1f, 0.12f, 1};

// The card in the middle of the advertisement: three fifths of the screen each way.
PixelRect Card(const UiRect& screen) {
  return {screen.x + screen.width * 0.2f, screen.y + screen.height * 0.2f, screen.width * 0.6f,
          screen.height * 0.6f};
}

// Where the countdown sits: a square like the close button's, in the opposite corner.
PixelRect CountdownBox(const AdLayout& layout) {
  const UiRect& close = layout.closeButton;
  // The gap between the close button and the right edge is repeated on the left: with a button
  // ending 20 pixels short of that edge, the countdown starts 20 pixels in. The box is 1.6 times
  // as wide as the button.
  const float margin = layout.advert.Right() - close.Right();
  return {layout.advert.x + margin, close.y, close.width * 1.6f, close.height};
}

}  // namespace

std::string AdvertDrawer::CountdownText(double remainingSeconds) {
  // Written as a negated comparison so that NaN also gives the empty text, along with zero and
  // negative times.
  if (!(remainingSeconds > 0)) return "";
  // The small subtraction keeps rounding noise from adding a second: 3.0000000001 shows 3, while
  // 2.1 still shows 3.
  return std::to_string(static_cast<long long>(std::ceil(remainingSeconds - 1e-9)));
}

void AdvertDrawer::PrepareTexts(const AdScreen* ads, const AdLayout& layout, float scale) {
  Texts(ads, layout, scale, nullptr);
}

void AdvertDrawer::Texts(const AdScreen* ads, const AdLayout& layout, float scale,
                         QuadBatch* batch) {
  if (!m_text || !ads) return;
  auto text = [&](const std::string& s, const PixelRect& box, float size, TextAnchor anchor,
                  Color colour) {
    if (s.empty()) return;
    TextRequest request;
    request.text = s;
    request.pixelSize = size;
    request.anchor = anchor;
    // The text may shrink to half its wanted size to fit the box, and it does not wrap.
    const TextLayout& laidOut = FitText(*m_text, request, box, size / 2, false);
    TextStyle style;
    style.colour = colour;
    if (batch) AddText(*batch, *m_text, laidOut, box, style);
  };
  if (layout.overlay) {
    // The banners lie under the advertisement, labels and all.
    text("AD", Card(layout.advert), 140 * scale, TextAnchor::MiddleCenter, kCardText);
    text(CountdownText(ads->Remaining()), CountdownBox(layout), 56 * scale, TextAnchor::MiddleLeft,
         kCardText);
    return;
  }
  for (const UiRect& banner : layout.banners) {
    PixelRect box = banner;
    // The label is indented by 30% of the strip's height while its right edge stays put: a strip
    // 50 pixels high moves x by 15 and loses 15 of width.
    box.x += box.height * 0.3f;
    box.width -= box.height * 0.3f;
    text("AD", box, banner.height * 0.5f, TextAnchor::MiddleLeft, kBannerText);
  }
}

void AdvertDrawer::Draw(const AdScreen* ads, const AdLayout& layout, float scale, bool closeFocused,
                        QuadBatch& batch) {
  if (!ads) return;
  for (const UiRect& banner : layout.banners) {
    const PixelRect r = banner;
    // The strip is filled with the edge colour and then covered by a rectangle two pixels smaller
    // on each side, which leaves a two-pixel border whatever the scale.
    batch.AddRect(r, kBannerEdge);
    batch.AddRect({r.x + 2, r.y + 2, r.width - 4, r.height - 4}, kBanner);
  }
  if (layout.overlay) {
    batch.AddRect(layout.advert, kBackdrop);
    batch.AddRect(Card(layout.advert), kCard);
    const PixelRect close = layout.closeButton;
    // The close icon is a whole round button of its own; without it, a plain square and mark.
    const UiTextureRef icon = m_sprites.For(m_sprites.Named("IconClose"));
    if (icon.id) {
      batch.AddImage(close, icon, {0, 0, 1, 1}, Color{});
    } else {
      batch.AddRect(close, kCloseButton);
      const float inset = close.width * 0.3f;
      batch.AddRect(
          {close.x + inset, close.y + inset, close.width - 2 * inset, close.height - 2 * inset},
          kCloseMark);
    }
    if (closeFocused) {
      // The frame's rect is the button grown by the frame's width on each side. The floor of 2
      // pixels keeps it visible on small screens, where a scale of 0.25 would give 1.
      const float width = std::max(2.0f, 4 * scale);
      batch.AddFrame(
          {close.x - width, close.y - width, close.width + 2 * width, close.height + 2 * width},
          width, kFocusFrameColour);
    }
  }
  Texts(ads, layout, scale, &batch);
}

}  // namespace rb
