/*
 * Pins down how a canvas is scaled to the screen and where the rects inside it land. The
 * table-driven tests call Canvas::ScaleFor and RectTransform::Place directly, with no scene. The
 * UiLayoutTest cases build a small object tree, run Compute and then read the results by object or
 * in draw order, running Compute again after a change to the tree. Canvas units have y up, while
 * laid-out rects are pixels with y down from the top-left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace rb {

// Has to stay in rb, outside the unnamed namespace: gtest's message stream looks the operator up
// through the namespace of UiRect and would not find it in there.
std::ostream& operator<<(std::ostream& out, const UiRect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(got.x, want.x, kTolerance) << what << ": " << got;
  EXPECT_NEAR(got.y, want.y, kTolerance) << what << ": " << got;
  EXPECT_NEAR(got.width, want.width, kTolerance) << what << ": " << got;
  EXPECT_NEAR(got.height, want.height, kTolerance) << what << ": " << got;
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

struct ModeCase {
  Vec2 screen;
  ScreenMatchMode mode;
  float scale;
};

// Expand takes the smaller of the two screen-to-reference ratios and Shrink the larger. For 2400 x
// 1080 these are 2400 / 1600 = 1.5 and 1080 / 900 = 1.2, so Expand gives 1.2 and Shrink 1.5. The
// match of 0.5 passed along has no part in these results.
TEST(CanvasScale, ExpandKeepsTheReferenceOnScreenAndShrinkCoversIt) {
  const std::vector<ModeCase> cases = {
      {{1600, 900}, ScreenMatchMode::Expand, 1},
      {{800, 450}, ScreenMatchMode::Expand, 0.5f},
      {{2400, 1080}, ScreenMatchMode::Expand, 1.2f},
      {{1024, 768}, ScreenMatchMode::Expand, 0.64f},
      {{3840, 2160}, ScreenMatchMode::Expand, 2.4f},
      {{2400, 1080}, ScreenMatchMode::Shrink, 1.5f},
      {{1024, 768}, ScreenMatchMode::Shrink, 768.0f / 900},
  };
  for (const ModeCase& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor({1600, 900}, c.mode, 0.5f, c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " " << NameOf(c.mode);
}

// Blending logarithms makes a match of 0.5 the geometric mean of the two ratios: 2400 x 1080 gives
// sqrt(1.5 * 1.2), about 1.342, where a plain average would give 1.35. Where both ratios agree, as
// at 3840 x 2160, the match makes no difference.
TEST(CanvasScale, MatchWidthOrHeightBlendsInLogSpace) {
  const std::vector<ScaleCase> cases = {
      {{1600, 900}, 0.5f, 1},
      {{800, 450}, 0.5f, 0.5f},
      {{1920, 1080}, 0.5f, 1.2f},
      {{3840, 2160}, 0.3f, 2.4f},
      {{2400, 1080}, 0, 1.5f},
      {{2400, 1080}, 1, 1.2f},
      {{2400, 1080}, 0.5f, std::sqrt(1.5f * 1.2f)},
      {{1200, 900}, 0.5f, std::sqrt(0.75f)},
      {{1200, 900}, 7, 1},  // kept within 0..1: matches the height
      {{0, 900}, 0.5f, 1},  // nothing to scale to
  };
  for (const ScaleCase& c : cases)
    EXPECT_NEAR(
        Canvas::ScaleFor({1600, 900}, ScreenMatchMode::MatchWidthOrHeight, c.match, c.screen),
        c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

struct PlaceCase {
  const char* what;
  RectTransform::Values values;
  Vec4 want;  // x, y (lower-left, y up), width, height inside a parent at (10, 20) 200 x 100
};

// Values are listed as anchor min, anchor max, pivot, size delta, anchored position. The size is
// the anchor span plus the size delta; the anchored position then shifts the pivot from its share
// of that span. In the bottom-right case the anchors meet at (210, 20), the offset moves the pivot
// to (180, 40), and taking off half of 40 x 10 gives (160, 35).
TEST(RectTransformPlace, AnchorsPivotAndOffsetsPlaceTheRect) {
  const std::vector<PlaceCase> cases = {
      {"stretch default", RectTransform::Stretch(), {10, 20, 200, 100}},
      {"centred fixed size",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}},
       {85, 60, 50, 20}},
      {"top-left corner, pivot top-left, moved in",
       {{0, 1}, {0, 1}, {0, 1}, {40, 10}, {5, -5}},
       {15, 105, 40, 10}},
      {"bottom-right, centred pivot",
       {{1, 0}, {1, 0}, {0.5f, 0.5f}, {40, 10}, {-30, 20}},
       {160, 35, 40, 10}},
      {"right half, inset by size delta",
       {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}},
       {120, 25, 80, 90}},
      {"stretched across, pivot bottom, lifted",
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 8}},
       {10, 28, 200, 30}},
  };
  for (const PlaceCase& c : cases) {
    const Vec4 got = RectTransform::Place(c.values, {10, 20, 200, 100});
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-4f) << c.what << " [" << i << "]";
  }
}

class UiLayoutTest : public test::EngineTest {
 protected:
  GameObject& MakeCanvas(const char* name, int order = 0) {
    GameObject& o = scene().CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  }
  GameObject& Child(GameObject& parent, const char* name) {
    return scene().CreateObject(name, &parent.transform());
  }
  RectTransform& Rect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 at = {0, 0},
                      Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = size;
    r.anchoredPosition = at;
    r.pivot = pivot;
    return r;
  }
  // Returns a static empty element when the object is missing, so the failure is reported with its
  // path and the caller's checks go on without dereferencing null. ASSERT cannot be used in a
  // function that returns a value.
  const UiElement& Laid(const GameObject& o) {
    const UiElement* e = layout.Find(o);
    EXPECT_NE(e, nullptr) << o.Path() << " not laid out";
    static const UiElement kNone;
    return e ? *e : kNone;
  }
  std::vector<std::string> DrawOrder() const {
    std::vector<std::string> names;
    for (const UiElement& e : layout.elements()) names.push_back(e.object->name());
    return names;
  }

  UiLayout layout;
};

TEST_F(UiLayoutTest, ObjectsWithoutARectTransformFillTheirParentDownTheTree) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& panel = Child(canvas, "Panel");
  Rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 50});
  GameObject& label = Child(panel, "Label");
  label.AddComponent<Text>();
  GameObject& mark = Child(label, "Mark");
  layout.SetScreen({800, 450});  // scale 0.5
  layout.Compute(scene());

  ExpectRect(Laid(canvas).rect, {0, 0, 800, 450}, "canvas");
  // Centre (800, 450) + (100, 50) units, y up, is (450, 200) pixels from the top-left.
  ExpectRect(Laid(panel).rect, {350, 150, 200, 100}, "panel");
  ExpectRect(Laid(label).rect, {350, 150, 200, 100}, "label");
  ExpectRect(Laid(mark).rect, {350, 150, 200, 100}, "mark");
  EXPECT_NE(Laid(label).text, nullptr);
  EXPECT_FLOAT_EQ(layout.canvases().at(0).scale, 0.5f);
}

TEST_F(UiLayoutTest, SafeAreaShrinksTheCanvasAndItsCornersMoveIn) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& corner = Child(canvas, "TopRight");
  Rect(corner, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {1, 1});
  // The insets leave 1600 x 900, so the scale is worked out from the safe area and not from the
  // full 2000 pixels. The corner's right edge is at 200 + 1600 = 1800, its left at 1700.
  UiScreen screen{2000, 900};
  screen.safeArea = {200, 0, 200, 0};  // notch sides of a landscape phone
  layout.SetScreen(screen);
  layout.Compute(scene());

  const UiCanvasLayout& c = layout.canvases().at(0);
  ExpectRect(c.rect, {200, 0, 1600, 900}, "canvas");
  EXPECT_FLOAT_EQ(c.scale, 1);
  ExpectRect(Laid(corner).rect, {1700, 0, 100, 50}, "corner");
  const Vec2 back = UiLayout::ToCanvas(c, UiLayout::ToScreen(c, {30, 40}));
  EXPECT_NEAR(back.x, 30, 1e-4f);
  EXPECT_NEAR(back.y, 40, 1e-4f);
  EXPECT_NEAR(UiLayout::ToScreen(c, {0, 0}).y, 900, 1e-4f);  // canvas y up, screen y down
}

TEST_F(UiLayoutTest, LocalScaleGrowsARectAboutItsPivotWithItsChildren) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& badge = Child(canvas, "Badge");
  Rect(badge, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
  // The bottom edge stays at the pivot, 900 - 100 = 800 pixels down, and the height shrinks to 50,
  // so the top is at 750. Inner has to inherit the scaled rect, not the 100 x 100 one.
  badge.transform().SetLocalScale({2, 0.5f, 1});
  GameObject& inner = Child(badge, "Inner");
  layout.Compute(scene());
  // Pivot at the lower-left corner (100, 100): the rect grows right and shrinks down.
  ExpectRect(Laid(badge).rect, {100, 750, 200, 50}, "badge");
  ExpectRect(Laid(inner).rect, {100, 750, 200, 50}, "inner");
}

TEST_F(UiLayoutTest, DrawsCanvasesBySortingOrderThenHierarchyChildrenAfterParents) {
  GameObject& top = MakeCanvas("Top", 5);
  Child(top, "TopA");
  GameObject& low = MakeCanvas("Low", -1);
  GameObject& a = Child(low, "A");
  Child(a, "A1");
  Child(low, "B");
  GameObject& same = MakeCanvas("AlsoLow", -1);  // same order: after Low, as in the hierarchy
  GameObject& nested = Child(same, "Nested");
  nested.AddComponent<Canvas>().sortingOrder = 100;  // inside a canvas: a plain child
  GameObject& world = MakeCanvas("HealthBar", 50);
  // A canvas in world mode takes no part in the screen layout: neither it nor Fill is listed
  // below, despite the high sorting order.
  world.GetComponent<Canvas>()->renderMode = "world";
  Child(world, "Fill").AddComponent<Image>();
  GameObject& hidden = Child(low, "Hidden");
  Child(hidden, "UnderHidden");
  hidden.SetActive(false);
  layout.Compute(scene());

  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"Low", "A", "A1", "B", "AlsoLow", "Nested", "Top", "TopA"}));
  ASSERT_EQ(layout.canvases().size(), 3u);
  // Each canvas owns the half-open range first..end of elements(): Low has 0 to 3, AlsoLow and
  // Nested have 4 and 5, and Top starts at 6.
  EXPECT_EQ(layout.canvases()[1].first, 4u);
  EXPECT_EQ(layout.canvases()[1].end, 6u);
  EXPECT_EQ(layout.elements()[2].parent, 1);  // A1 under A
  EXPECT_EQ(layout.Find(hidden), nullptr);

  hidden.SetActive(true);
  // Disabling the Canvas component is enough to drop its whole subtree, even though the object
  // itself stays active.
  top.GetComponent<Canvas>()->SetEnabled(false);
  layout.Compute(scene());
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Low", "A", "A1", "B", "Hidden", "UnderHidden",
                                                   "AlsoLow", "Nested"}));
}

// A disabled component becomes a null pointer in its element, while the object keeps its place and
// its other widgets. Code that draws must therefore test the pointer, not just the element.
TEST_F(UiLayoutTest, DisabledWidgetsAreLaidOutButNotDrawn) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& b = Child(canvas, "Button");
  Image& image = b.AddComponent<Image>();
  b.AddComponent<Button>();
  image.SetEnabled(false);
  layout.Compute(scene());
  EXPECT_EQ(Laid(b).image, nullptr);
  EXPECT_NE(Laid(b).button, nullptr);
}

}  // namespace
}  // namespace rb
