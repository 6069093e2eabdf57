#pragma once

#include <string>

#include "desktop/ui/QuadBatch.h"
#include "platform/ui/UiHitTest.h"

namespace rb {

class AdScreen;
class SpriteTextures;
class TextRenderer;

/// What the sandbox advertisement shows: an opaque card over the whole screen with its
/// countdown and a close button, and each banner as a strip. Drawn over every canvas, where
/// LayoutAds puts them (the hit test uses the same rects). Texts are language-neutral ("AD",
/// digits), as a test advertisement of an ad network's own is.
class AdvertDrawer {
 public:
  /// Colour of the full-screen advertisement's backdrop (opaque: the game is hidden).
  static constexpr Color kBackdrop{0.07f, 0.08f, 0.13f, 1.0f};

  AdvertDrawer(TextRenderer* text, SpriteTextures& sprites) : m_text(text), m_sprites(sprites) {}

  /// The countdown: whole seconds left, rounded up; empty once the advertisement has run.
  static std::string CountdownText(double remainingSeconds);

  /// Lays out the texts Draw will show (see CanvasDrawer::PrepareTexts).
  void PrepareTexts(const AdScreen* ads, const AdLayout& layout, float scale);
  /// Appends the advertisement and banners; `closeFocused` frames the close button.
  void Draw(const AdScreen* ads, const AdLayout& layout, float scale, bool closeFocused,
            QuadBatch& batch);

 private:
  void Texts(const AdScreen* ads, const AdLayout& layout, float scale, QuadBatch* batch);

  TextRenderer* m_text;
  SpriteTextures& m_sprites;
};

}  // namespace rb
