/*
 * Turns the screen canvases of a scene into flat lists of canvases and elements with pixel rects.
 * Compute collects the canvases from the root objects, sorts them and hands each to Add, which
 * walks its objects depth first. Areas travel down that walk in canvas units with y up, and become
 * y-down pixels only as an element is written. Canvases and elements refer to each other by index,
 * since the vectors grow during the walk.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

bool Shown(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyPending(); }

// The object's widget of type T when it is switched on, else null.
template <class T>
T* Enabled(const GameObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Bits, so that one component class can count as several kinds. kRect has no slot in UiElement;
// Add uses it to find an object's RectTransform.
enum Kind : std::uint8_t {
  kImage = 1,
  kText = 2,
  kButton = 4,
  kToggle = 8,
  kSlider = 16,
  kControl = 32,
  kRect = 64,
};

// Keeps the object's first component of kind `bit` (as GetComponent would), if enabled.
template <class T>
void Take(Component& c, std::uint8_t kinds, std::uint8_t bit, std::uint8_t& seen, T*& slot) {
  if (!(kinds & bit) || (seen & bit)) return;
  // Marked before the enabled check: a disabled first Image leaves the slot null even if a second,
  // enabled Image follows. The cast below relies on the bit coming from KindOf's dynamic_cast.
  seen |= bit;
  if (c.enabled()) slot = static_cast<T*>(&c);
}

// Screen canvases under `t` in hierarchy order. A canvas's own subtree is its content, so
// the search stops there; a world canvas's subtree belongs to the 3D renderer.
void FindCanvases(Transform& t, std::vector<Canvas*>& out) {
  GameObject& o = t.gameObject();
  if (!Shown(o)) return;
  // A disabled canvas does not end the search, so canvases nested beneath it are still found.
  if (Canvas* c = Enabled<Canvas>(o)) {
    if (!c->IsWorldSpace()) out.push_back(c);
    return;
  }
  for (Transform* child : t.Children()) FindCanvases(*child, out);
}

// A rect in canvas units (x, y of the lower-left corner, y up; width, height), grown or
// shrunk about its pivot by the object's local scale.
Vec4 Scaled(Vec4 r, Vec2 pivot, const Vec3& scale) {
  const Vec2 size(r.z, r.w);
  // The pivot point stays fixed. Rect (10, 20, 100, 40) with pivot (0.5, 0.5) and scale (2, 1)
  // keeps (60, 40) in place and becomes (-40, 20, 200, 40).
  const Vec2 at = Vec2(r.x, r.y) + size * pivot;
  const Vec2 grown = size * Vec2(std::abs(scale.x), std::abs(scale.y));
  const Vec2 corner = at - grown * pivot;
  return {corner.x, corner.y, grown.x, grown.y};
}

}  // namespace

UiRect UiScreen::SafeRect() const {
  const float w = static_cast<float>(std::max(width, 0));
  const float h = static_cast<float>(std::max(height, 0));
  const float left = std::clamp(safeArea.left, 0.0f, w);
  const float top = std::clamp(safeArea.top, 0.0f, h);
  // Right and bottom may take only what left and top leave: at width 100, insets of 70 and 50
  // become 70 and 30, giving width 0.
  const float right = std::clamp(safeArea.right, 0.0f, w - left);
  const float bottom = std::clamp(safeArea.bottom, 0.0f, h - top);
  return {left, top, w - left - right, h - top - bottom};
}

void UiLayout::Clear() {
  m_canvases.clear();
  m_elements.clear();
  m_index.clear();
}

void UiLayout::Compute(Scene& scene) {
  Clear();
  std::vector<Canvas*> found;
  for (GameObject* root : scene.Roots()) FindCanvases(root->transform(), found);
  std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });

  const UiRect safe = m_screen.SafeRect();
  for (Canvas* canvas : found) {
    UiCanvasLayout laid;
    laid.canvas = canvas;
    laid.rect = safe;
    laid.scale = canvas->ScaleFor({safe.width, safe.height});
    laid.first = m_elements.size();
    const Vec4 whole(0, 0, safe.width / laid.scale, safe.height / laid.scale);
    const int canvasIndex = static_cast<int>(m_canvases.size());
    // Pushed before Add, which reads the entry by index; `end` is known only after the whole
    // subtree has been added.
    m_canvases.push_back(laid);
    Add(canvas->gameObject(), canvasIndex, -1, whole);
    m_canvases.back().end = m_elements.size();
  }
}

void UiLayout::Add(GameObject& object, int canvas, int parent, Vec4 area) {
  // This reference survives the recursion because Add grows m_elements but never m_canvases.
  const UiCanvasLayout& c = m_canvases[static_cast<std::size_t>(canvas)];
  const float height = c.rect.height / c.scale;  // the canvas's height in its units
  UiElement e;
  e.object = &object;
  e.canvas = canvas;
  e.parent = parent;
  // Flips y: in a canvas 450 units high at scale 2 with its top at pixel 0, an area with y 50 and
  // height 100 gets its top at (450 - 50 - 100) * 2 = 600.
  e.rect = {c.rect.x + area.x * c.scale, c.rect.y + (height - area.y - area.w) * c.scale,
            std::max(0.0f, area.z * c.scale), std::max(0.0f, area.w * c.scale)};
  std::uint8_t seen = 0;
  for (const auto& owned : object.components()) {
    Component& c = *owned;
    const std::uint8_t kinds = KindOf(c);
    if (!kinds) continue;
    Take(c, kinds, kImage, seen, e.image);
    Take(c, kinds, kText, seen, e.text);
    Take(c, kinds, kButton, seen, e.button);
    Take(c, kinds, kToggle, seen, e.toggle);
    Take(c, kinds, kSlider, seen, e.slider);
    Take(c, kinds, kControl, seen, e.control);
  }
  // Kept as a number because the recursive calls may reallocate m_elements.
  const int index = static_cast<int>(m_elements.size());
  m_index[&object] = m_elements.size();
  m_elements.push_back(e);

  for (Transform* child : object.transform().Children()) {
    GameObject& o = child->gameObject();
    if (!Shown(o)) continue;
    const RectTransform* rt = nullptr;
    // Unlike the widgets, the first RectTransform counts whether or not it is enabled.
    for (const auto& owned : o.components())
      if (KindOf(*owned) & kRect) {
        rt = static_cast<const RectTransform*>(owned.get());
        break;
      }
    const RectTransform::Values v = rt ? rt->values() : RectTransform::Stretch();
    Add(o, canvas, index, Scaled(RectTransform::Place(v, area), v.pivot, child->LocalScale()));
  }
}

std::uint8_t UiLayout::KindOf(const Component& c) {
  const std::type_info* type = &typeid(c);
  // Entries outlast Clear, and classes that match no kind are stored too, as 0, so they also skip
  // the casts next time.
  for (const auto& [known, kinds] : m_kinds)
    if (known == type) return kinds;
  const std::uint8_t kinds = (dynamic_cast<const Image*>(&c) ? kImage : 0) |
                             (dynamic_cast<const Text*>(&c) ? kText : 0) |
                             (dynamic_cast<const Button*>(&c) ? kButton : 0) |
                             (dynamic_cast<const Toggle*>(&c) ? kToggle : 0) |
                             (dynamic_cast<const Slider*>(&c) ? kSlider : 0) |
                             (dynamic_cast<const OnScreenControl*>(&c) ? kControl : 0) |
                             (dynamic_cast<const RectTransform*>(&c) ? kRect : 0);
  m_kinds.emplace_back(type, kinds);
  return kinds;
}

// The pointer goes into m_elements, so it is good only until the next Compute or Clear.
const UiElement* UiLayout::Find(const GameObject& object) const {
  const auto it = m_index.find(&object);
  return it == m_index.end() ? nullptr : &m_elements[it->second];
}

Vec2 UiLayout::ToScreen(const UiCanvasLayout& canvas, Vec2 p) {
  return {canvas.rect.x + p.x * canvas.scale, canvas.rect.Bottom() - p.y * canvas.scale};
}

// Inverse of ToScreen: with the bottom at 900 and scale 2, pixel y 700 gives 100 units, and 100
// units give 700 again.
Vec2 UiLayout::ToCanvas(const UiCanvasLayout& canvas, Vec2 p) {
  return {(p.x - canvas.rect.x) / canvas.scale, (canvas.rect.Bottom() - p.y) / canvas.scale};
}

}  // namespace rb
