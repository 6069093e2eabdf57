#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiRect.h"

namespace rb {

class Button;
class Canvas;
class Component;
class GameObject;
class Image;
class OnScreenControl;
class Scene;
class Slider;
class Text;
class Toggle;

/// Pixels at each edge of the screen that the interface keeps clear (a phone's notch, rounded
/// corners, a gesture bar); given by the front end.
struct SafeAreaInsets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

/// The screen the interface is laid out on: its size in pixels and its safe area.
struct UiScreen {
  /// What a headless run lays out for: the canvases' reference size.
  static constexpr int kDefaultWidth = 1600;
  static constexpr int kDefaultHeight = 900;

  UiScreen() = default;
  UiScreen(int width, int height, SafeAreaInsets safeArea = {})
      : width(width), height(height), safeArea(safeArea) {}

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  SafeAreaInsets safeArea;

  /// The screen less its insets (never negative in size).
  UiRect SafeRect() const;
};

/// One active object of a screen canvas, laid out. Widget pointers are set only for
/// components that are enabled (and so drawn); null otherwise.
struct UiElement {
  GameObject* object = nullptr;
  /// Its canvas: an index into UiLayout::canvases().
  int canvas = 0;
  /// The element of its parent object in UiLayout::elements(); -1 for the canvas object.
  int parent = -1;
  /// Where it is drawn, screen pixels (see UiRect).
  UiRect rect;
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
  OnScreenControl* control = nullptr;
};

/// One screen canvas, laid out.
struct UiCanvasLayout {
  Canvas* canvas = nullptr;
  /// The canvas object's rect: the screen's safe area, pixels.
  UiRect rect;
  /// Pixels per canvas unit (Canvas::ScaleFor of the safe area): font sizes, outline widths
  /// and shadow offsets are multiplied by it.
  float scale = 1;
  /// Its elements: elements()[first .. end), the canvas object's own first.
  std::size_t first = 0;
  std::size_t end = 0;
};

/// Lays out the screen canvases of a scene: every active object under an active, enabled
/// screen-mode Canvas gets its rect in screen pixels from its RectTransform (or the stretch
/// default, see RectTransform.h) and its parent's rect, and the lot comes out as one draw
/// list: canvases by sortingOrder (equal orders in hierarchy order), inside a canvas in
/// hierarchy order with children after their parent, so a later element covers an earlier
/// one. A transform's local scale (x, y) scales its rect about the pivot, and its children
/// with it; rotation is not applied. World canvases are left to the 3D renderer.
///
/// Headless and GL-free: the desktop UI pass draws from it, the desktop pointer input and the
/// scenario step `tap` hit-test against it (UiHitTest.h), so all three agree. One instance
/// is an engine service (engine.Get<UiLayout>()); the front end sets the window's screen on
/// it, headless runs keep the 1600 x 900 default. Main thread only.
///
/// Compute lays everything out afresh each call: about 20 microseconds for the menu's 200
/// objects, so no tracking of what changed is worth it. Call it once a frame before drawing,
/// and again before hit-testing after anything moved (scripts between frames do).
class UiLayout {
 public:
  /// The screen laid out for from the next Compute on.
  void SetScreen(const UiScreen& screen) { m_screen = screen; }
  const UiScreen& screen() const { return m_screen; }

  /// Lays out `scene` for screen(); replaces canvases() and elements().
  void Compute(Scene& scene);
  /// Forgets the last layout (when its scene goes away).
  void Clear();

  /// Screen canvases in drawing order (lowest sortingOrder first).
  const std::vector<UiCanvasLayout>& canvases() const { return m_canvases; }
  /// Every laid-out element in drawing order.
  const std::vector<UiElement>& elements() const { return m_elements; }
  /// The element of `object`, or null when it was not laid out (inactive, not under a
  /// screen canvas).
  const UiElement* Find(const GameObject& object) const;

  /// A point in canvas units of `canvas` (from the canvas rect's lower-left corner, y up) in
  /// screen pixels, and back.
  static Vec2 ToScreen(const UiCanvasLayout& canvas, Vec2 canvasPoint);
  static Vec2 ToCanvas(const UiCanvasLayout& canvas, Vec2 screenPoint);

 private:
  // Lays out `object` over `area` (canvas units, y up), then its shown children inside it.
  void Add(GameObject& object, int canvas, int parent, Vec4 area);
  // Which widgets (a bit each) a component's class is; classified once per class, since
  // a dynamic_cast for each widget kind on every component every frame costs most of a layout.
  std::uint8_t KindOf(const Component& component);

  UiScreen m_screen;
  std::vector<UiCanvasLayout> m_canvases;
  std::vector<UiElement> m_elements;
  std::unordered_map<const GameObject*, std::size_t> m_index;
  std::vector<std::pair<const std::type_info*, std::uint8_t>> m_kinds;
};

}  // namespace rb
