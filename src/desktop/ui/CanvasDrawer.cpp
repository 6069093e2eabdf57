/*
 * Turns a laid-out interface into quads in two passes over its elements. The first settles what is
 * hidden and which images are tinted by the state of a widget; the second draws the visible
 * elements in layout order, and the focus frame follows them. PrepareTexts takes the same path
 * through DrawText with a null batch, so the sizes and strings laid out early match those drawn
 * later. Pictures are looked up through the sprite textures, and a texture id of zero means that
 * there is none, in which case most shapes fall back to plain rectangles.
 */
#include "desktop/ui/CanvasDrawer.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/text/TextRenderer.h"
#include "desktop/ui/JoystickMath.h"
#include "desktop/ui/PointerRouter.h"
#include "desktop/ui/SpriteTextures.h"
#include "desktop/ui/UiText.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

// Stand-ins for widgets whose scene gives them no pictures of their own.
constexpr Color kBarBacking{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Color kBarFill{0.35f, 0.78f, 0.4f, 1};
constexpr Color kHandle{0.95f, 0.95f, 0.95f, 1};
constexpr Color kCheck{0.15f, 0.15f, 0.18f, 1};
constexpr Color kControlColour{1, 1, 1, 0.55f};
constexpr Color kControlPressed{0.75f, 0.75f, 0.75f, 0.8f};
constexpr Color kControlTint{0.75f, 0.75f, 0.75f, 1};
// Width of the focus frame in canvas units.
constexpr float kFocusFrameUnits = 4;

// The largest square centred in `r`.
PixelRect Square(const PixelRect& r) {
  // A rect of 100 by 40 at the origin gives a square of side 40 at x 30, y 0.
  const float side = std::min(r.width, r.height);
  return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

PixelRect Inset(const PixelRect& r, float by) {
  // A negative `by` grows the rect, which the focus frame relies on. The size stops at zero: a
  // width of 10 inset by 6 gives 0, not -2.
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

SliceBorder BorderOf(const Sprite& sprite) {
  const SpriteBorder& b = sprite.border();
  return {static_cast<float>(b.left), static_cast<float>(b.bottom), static_cast<float>(b.right),
          static_cast<float>(b.top)};
}

// The icon an action button shows for the virtual button it holds.
const char* IconFor(const std::string& buttonName) {
  // The names must match exactly; with a null result DrawControl leaves the round button without
  // an icon.
  if (buttonName == "Jump") return "IconJump";
  if (buttonName == "Attack") return "IconAttack";
  if (buttonName == "Attack2") return "IconAttack2";
  if (buttonName == "Run") return "IconRun";
  return nullptr;
}

}  // namespace

void CanvasDrawer::PrepareTexts(const UiLayout& layout) {
  if (!m_text) return;
  // Texts under hidden controls are laid out too, since the look is not known here; Draw skips
  // them later.
  for (const UiElement& e : layout.elements())
    if (e.text) DrawText(e, layout.canvases()[static_cast<std::size_t>(e.canvas)].scale, nullptr);
}

void CanvasDrawer::Draw(const UiLayout& layout, const UiLook& look, QuadBatch& batch) {
  const std::vector<UiElement>& elements = layout.elements();
  // Hidden controls take their children (labels, icons) with them.
  std::vector<char> hidden(elements.size(), 0);
  // Keyed by image because a widget's graphic may belong to another element, drawn before or after
  // the widget. That is why the tints are complete before the second pass starts.
  std::unordered_map<const Image*, Color> tints;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    // Reads the parent's flag from this same pass, so a parent must come before its children in
    // the layout; the flag then reaches grandchildren as well.
    hidden[i] = (look.controlsHidden && e.control) ||
                (e.parent >= 0 && hidden[static_cast<std::size_t>(e.parent)]);
    // One widget per element answers for the pressed look: a button comes before a toggle, and a
    // toggle before a control.
    const Component* widget = e.button   ? static_cast<const Component*>(e.button)
                              : e.toggle ? static_cast<const Component*>(e.toggle)
                                         : e.control;
    const bool pressed = widget && look.router && look.router->IsPressed(*widget);
    if (e.button)
      if (const Image* g = e.button->Graphic())
        tints[g] =
            e.button->DrawColor(look.focused == e.button || look.hovered == e.button, pressed);
    if (e.toggle)
      if (const Image* g = e.toggle->Graphic())
        tints[g] =
            e.toggle->DrawColor(look.focused == e.toggle || look.hovered == e.toggle, pressed);
    // An action button's own picture darkens under the thumb, as a pressed button does.
    if (e.control && e.image && pressed) tints[e.image] = Tinted(e.image->color, kControlTint);
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (hidden[i]) continue;
    const UiElement& e = elements[i];
    const float scale = layout.canvases()[static_cast<std::size_t>(e.canvas)].scale;
    // The image goes first and the text last, so an element's own label lies over its picture and
    // its widget parts.
    if (e.image) {
      auto tint = tints.find(e.image);
      DrawImage(e, scale, tint != tints.end() ? tint->second : e.image->color, batch);
    }
    if (e.slider) DrawSlider(e, scale, batch);
    if (e.toggle) DrawToggle(e, look, batch);
    if (e.control) DrawControl(e, look, batch);
    if (e.text) DrawText(e, scale, &batch);
  }
  // The focused widget may have no element in this layout, and then no frame is added.
  if (look.focused)
    if (const UiElement* e = layout.Find(look.focused->gameObject())) {
      const float scale = layout.canvases()[static_cast<std::size_t>(e->canvas)].scale;
      // At least 2 pixels wide: a scale of 0.3 would otherwise give 1.2. The negative inset moves
      // the frame's rect outward by the same width.
      const float width = std::max(2.0f, kFocusFrameUnits * scale);
      batch.AddFrame(Inset(e->rect, -width), width, kFocusFrameColour);
    }
}

void CanvasDrawer::DrawImage(const UiElement& e, float scale, Color colour, QuadBatch& batch) {
  const Image& image = *e.image;
  const PixelRect rect = e.rect;
  const UiTextureRef texture = m_sprites.For(image.sprite);
  const PixelRect whole{0, 0, 1, 1};
  switch (image.drawType()) {
    // Handed on without the texture check that the other types have, because the plain rectangle
    // below would lose the fill amount.
    case ImageType::Filled:
      batch.AddFilled(
          rect, texture, whole, colour,
          FillSpec{image.method(), image.fillAmount(), image.fillOrigin, image.fillClockwise});
      return;
    case ImageType::Sliced:
      // Slicing needs the sprite's borders, so without a sprite or texture the image takes the
      // simple path below.
      if (texture.id && image.sprite) {
        batch.AddSliced(rect, texture, BorderOf(*image.sprite), scale, colour);
        return;
      }
      break;
    case ImageType::Simple: break;
  }
  if (texture.id)
    batch.AddImage(rect, texture, whole, colour);
  else
    batch.AddRect(rect, colour);
}

void CanvasDrawer::DrawText(const UiElement& e, float scale, QuadBatch* batch) {
  if (!m_text || e.text->text().empty()) return;
  const Text& text = *e.text;
  const PixelRect box = e.rect;
  TextRequest request;
  request.text = text.text();
  // The size and its minimum must be scaled alike: 30 units with a minimum of 20 become 45 and 30
  // pixels at scale 1.5.
  request.pixelSize = static_cast<float>(text.fontSize) * scale;
  request.anchor = text.anchor();
  request.language = text.language;
  const TextLayout& layout =
      FitText(*m_text, request, box, static_cast<float>(text.minFontSize) * scale, text.wrap);
  // Comes after the layout on purpose: a null batch means the preparing pass, which wants the
  // layout and no quads.
  if (!batch) return;
  TextStyle style;
  style.colour = text.color;
  // An outline with no width or a fully transparent colour is left out, and the style keeps its
  // defaults.
  if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
    style.outlineWidth = text.outlineWidth * scale;
    style.outlineColour = text.outlineColor;
  }
  // An offset of (2, -2) units at scale 1.5 becomes (3, 3) pixels, to the right and down.
  if (text.shadowColor.a > 0) {
    // Canvas units run y up, pixels y down.
    style.shadowOffset = Vec2{text.shadowOffset.x, -text.shadowOffset.y} * scale;
    style.shadowColour = text.shadowColor;
  }
  AddText(*batch, *m_text, layout, box, style);
}

void CanvasDrawer::DrawSlider(const UiElement& e, float scale, QuadBatch& batch) {
  const Slider& slider = *e.slider;
  // A slider with parts of its own is drawn by them, each an image like any other.
  if (slider.background || slider.fillRect || slider.handleRect) return;
  const PixelRect rect = e.rect;
  const float t = slider.normalizedValue();
  const Sprite* backing = m_sprites.Named("BarBackground");
  const Sprite* fill = m_sprites.Named("BarFill");
  // The sprite is dereferenced only when it has a texture. Named can return null, so this relies
  // on For giving a null sprite the id zero.
  auto bar = [&](const Sprite* sprite, const PixelRect& r, Color colour) {
    const UiTextureRef texture = m_sprites.For(sprite);
    if (texture.id)
      batch.AddSliced(r, texture, BorderOf(*sprite), scale, colour);
    else
      batch.AddRect(r, colour);
  };
  bar(backing, rect, kBarBacking);
  // The gap around the fill is 15% of the height but at most 3 units: at scale 1 a bar 40 high
  // gets 3, and one 10 high gets 1.5.
  const float inset = std::min(rect.height * 0.15f, 3 * scale);
  PixelRect inner = Inset(rect, inset);
  // Scaled after the inset, so the fill starts at the left inner edge: a bar 200 wide with an
  // inset of 3 leaves 194, of which a value of 0.5 fills 97.
  inner.width *= t;
  // A fill narrower than one pixel is left out.
  if (inner.width >= 1) bar(fill, inner, kBarFill);
  if (slider.interactable) {
    // The handle is taller than the bar and centred on the value along its full width. For a bar
    // of 200 by 20 at 0.5 the side is 26, at x 87 and y -3, so it sticks out 3 pixels above and
    // below.
    const float side = rect.height * 1.3f;
    const PixelRect handle{rect.x + rect.width * t - side / 2, rect.y + (rect.height - side) / 2,
                           side, side};
    DrawNamed("SliderHandle", handle, kHandle, batch);
  }
}

void CanvasDrawer::DrawToggle(const UiElement& e, const UiLook& look, QuadBatch& batch) {
  const Toggle& toggle = *e.toggle;
  if (toggle.graphic) return;  // its check mark object shows itself while on
  const PixelRect box = Square(e.rect);
  // Without a target graphic nothing else shows the toggle's state, so the box is drawn here in
  // the state colour. With one, Draw has tinted that image already.
  if (!toggle.Graphic()) {
    const bool pressed = look.router && look.router->IsPressed(toggle);
    const bool focused = look.focused == &toggle || look.hovered == &toggle;
    batch.AddRect(box, toggle.DrawColor(focused, pressed));
  }
  // The mark keeps 12% of the box free on each side: a box of 50 leaves 6 and a mark of 38.
  if (toggle.isOn()) DrawNamed("IconCheck", Inset(box, box.width * 0.12f), kCheck, batch);
}

void CanvasDrawer::DrawControl(const UiElement& e, const UiLook& look, QuadBatch& batch) {
  const OnScreenControl& control = *e.control;
  const PixelRect rect = e.rect;
  if (control.kind == "joystick") {
    const PixelRect base = Square(rect);
    if (!e.image) DrawNamed("JoystickBase", base, kControlColour, batch);
    // Without a router or a finger on the stick the offset is zero and the knob rests in the
    // middle. The offset is added unscaled, so it must be in the same pixels as the rect.
    const Vec2 offset =
        look.router ? look.router->KnobOffset(control).value_or(Vec2{0, 0}) : Vec2{0, 0};
    const float side = base.width * kJoystickKnobScale;
    const PixelRect knob{base.x + (base.width - side) / 2 + offset.x,
                         base.y + (base.height - side) / 2 + offset.y, side, side};
    DrawNamed("JoystickKnob", knob, Color{1, 1, 1, 0.85f}, batch);
  } else if (control.kind == "button" && !e.image) {
    // Reached only without an image; a control that has one shows its press through the tint set
    // in Draw.
    const bool pressed = look.router && look.router->IsPressed(control);
    const PixelRect round = Square(rect);
    DrawNamed("RoundButton", round, pressed ? kControlPressed : kControlColour, batch);
    // An unknown button name or a missing sprite leaves the round button bare, with no rectangle
    // in the icon's place.
    if (const char* icon = IconFor(control.buttonName))
      if (const Sprite* sprite = m_sprites.Named(icon))
        batch.AddImage(Inset(round, round.width * 0.22f), m_sprites.For(sprite), {0, 0, 1, 1},
                       Color{1, 1, 1, pressed ? 0.7f : 1.0f});
  }
}

// The colour serves both cases: it is passed on with the sprite, or fills the rectangle that
// replaces it.
void CanvasDrawer::DrawNamed(const char* name, const PixelRect& rect, Color colour,
                             QuadBatch& batch) {
  const UiTextureRef texture = m_sprites.For(m_sprites.Named(name));
  if (texture.id)
    batch.AddImage(rect, texture, {0, 0, 1, 1}, colour);
  else
    batch.AddRect(rect, colour);
}

}  // namespace rb
