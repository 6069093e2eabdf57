#pragma once

#include "desktop/ui/QuadBatch.h"
#include "platform/ui/UiLayout.h"

namespace rb {

class Component;
class PointerRouter;
class SpriteTextures;
class TextRenderer;

/// What drawing needs to know of the interface's operation this frame.
struct UiLook {
  /// Fingers holding widgets (pressed looks, joystick knobs); may be null.
  const PointerRouter* router = nullptr;
  /// The keyboard/gamepad focus (drawn highlighted and framed), or null.
  const Component* focused = nullptr;
  /// The widget under the mouse (drawn highlighted), or null.
  const Component* hovered = nullptr;
  /// On-screen controls are neither drawn nor pressable.
  bool controlsHidden = false;
};

/// Colour of the frame drawn around the focused widget.
inline constexpr Color kFocusFrameColour{1.0f, 0.84f, 0.2f, 1.0f};

/// Turns a laid-out interface into quads, canvas by canvas in UiLayout's draw order:
/// - an Image is its sprite (or a plain rectangle) in its colour, drawn Simple, Sliced (the
///   borders scale with the canvas) or Filled; a Button's or Toggle's target graphic is
///   tinted for its look (disabled, pressed, highlighted under focus or mouse, normal);
/// - a Text is shaped through the text renderer at its font size times the canvas scale,
///   shrunk to fit down to its minimum size, with its outline and shadow;
/// - a Slider without parts of its own draws a bar, its fill and a handle; a Toggle without
///   a check mark object draws a box with a mark while on;
/// - an OnScreenControl joystick without an image draws its base, and always its knob where
///   the finger holds it; a button control without an image draws a round button;
/// - the focused widget gets a frame on top of everything.
/// Sprites the front end draws by itself (joystick, handle, check) come from the sprite
/// library by name; without them plain shapes stand in.
class CanvasDrawer {
 public:
  /// `text` may be null (no fonts): texts are then skipped.
  CanvasDrawer(TextRenderer* text, SpriteTextures& sprites) : m_text(text), m_sprites(sprites) {}

  /// Lays out every text of `layout` (rasterizing new glyphs), without drawing: call for
  /// every text source of the frame, then upload the atlas once, then Draw.
  void PrepareTexts(const UiLayout& layout);
  /// Appends the quads of `layout` to `batch`.
  void Draw(const UiLayout& layout, const UiLook& look, QuadBatch& batch);

 private:
  void DrawElement(const UiLayout& layout, const UiElement& e, const UiLook& look,
                   QuadBatch& batch);
  void DrawImage(const UiElement& e, float scale, Color colour, QuadBatch& batch);
  void DrawText(const UiElement& e, float scale, QuadBatch* batch);
  void DrawSlider(const UiElement& e, float scale, QuadBatch& batch);
  void DrawToggle(const UiElement& e, const UiLook& look, QuadBatch& batch);
  void DrawControl(const UiElement& e, const UiLook& look, QuadBatch& batch);
  // A named sprite over `rect`, or a plain rectangle of `colour` without it.
  void DrawNamed(const char* sprite, const PixelRect& rect, Color colour, QuadBatch& batch);

  TextRenderer* m_text;
  SpriteTextures& m_sprites;
};

}  // namespace rb
