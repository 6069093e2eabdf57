#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

const char* KindName(UiHitKind k) {
  switch (k) {
    case UiHitKind::Nothing: return "Nothing";
    case UiHitKind::Blocked: return "Blocked";
    case UiHitKind::Button: return "Button";
    case UiHitKind::Toggle: return "Toggle";
    case UiHitKind::Slider: return "Slider";
    case UiHitKind::Control: return "Control";
    case UiHitKind::AdvertClose: return "AdvertClose";
    case UiHitKind::Advert: return "Advert";
    case UiHitKind::Banner: return "Banner";
  }
  return "?";
}

// Two screen canvases on the default 1600 x 900 screen (1 pixel a unit), the one on top
// created first so that only its sorting order puts it there, and a switched-off canvas.
// Rects below are in pixels from the top-left.
class UiHitTestTest : public test::EngineTest {
 protected:
  UiHitTestTest() {
    GameObject& front = Canvas("Front", 3);
    Box(front, "Popup", {1000, 200, 400, 500}).AddComponent<Image>();
    GameObject& ok = Box(*scene().FindByPath("Front/Popup"), "Ok", {1100, 300, 200, 100});
    ok.AddComponent<Button>();  // text-only: no image of its own
    Box(ok, "Icon", {1110, 310, 40, 40}).AddComponent<Image>();
    GameObject& volume = Box(*scene().FindByPath("Front/Popup"), "Volume", {1050, 600, 300, 50});
    volume.AddComponent<Slider>();
    scene().CreateObject("Fill", &volume.transform()).AddComponent<Image>();
    Box(front, "Shade", {850, 450, 100, 100}).AddComponent<Image>();

    GameObject& back = Canvas("Back", 0);
    GameObject& play = Box(back, "Play", {700, 400, 200, 100});
    play.AddComponent<Image>();
    play.AddComponent<Button>();
    Box(back, "Deco", {650, 350, 300, 200}).AddComponent<Image>().raycastTarget = false;
    Box(back, "Caption", {650, 350, 300, 200}).AddComponent<Text>();
    Box(back, "Frame", {0, 0, 400, 900}).AddComponent<Image>();
    Box(back, "Stick", {50, 600, 200, 200}).AddComponent<OnScreenControl>().kind = "joystick";
    GameObject& sound = Box(back, "Sound", {500, 100, 60, 60});
    sound.AddComponent<Image>();
    Toggle& toggle = sound.AddComponent<Toggle>();
    toggle.graphic = &scene().CreateObject("Check", &sound.transform()).AddComponent<Image>();

    GameObject& off = Canvas("Off", 10);
    off.GetComponent<rb::Canvas>()->SetEnabled(false);
    Box(off, "Cover", {0, 0, 1600, 900}).AddComponent<Image>();
  }

  GameObject& Canvas(const char* name, int order) {
    GameObject& o = scene().CreateObject(name);
    o.AddComponent<rb::Canvas>().sortingOrder = order;
    return o;
  }
  // A child whose rect is `r` (pixels from the top-left of the 1600 x 900 screen), whatever
  // its parent's rect: anchored at the canvas's lower-left corner through the parent's.
  GameObject& Box(GameObject& parent, const char* name, UiRect r) {
    GameObject& o = scene().CreateObject(name, &parent.transform());
    RectTransform& t = o.AddComponent<RectTransform>();
    const UiElement* p = nullptr;
    layout.Compute(scene());
    p = layout.Find(parent);
    const UiRect within = p ? p->rect : UiRect{0, 0, 1600, 900};
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0, 0};
    t.sizeDelta = {r.width, r.height};
    t.anchoredPosition = {r.x - within.x, within.Bottom() - r.Bottom()};
    return o;
  }

  std::string HitAt(Vec2 p, const AdScreen* ads = nullptr) {
    layout.Compute(scene());
    const UiHit hit = HitTest(layout, ads, p);
    std::string s = KindName(hit.kind);
    if (hit.element) s += " " + hit.element->object->Path();
    if (hit.kind == UiHitKind::Banner) s += " " + std::to_string(hit.banner);
    return s;
  }

  UiLayout layout;
};

struct PointCase {
  Vec2 at;
  const char* hit;
};

TEST_F(UiHitTestTest, TopmostTargetTakesThePressAndGivesItToItsWidget) {
  const std::vector<PointCase> cases = {
      {{800, 420}, "Button Back/Play"},            // through a decoration and a caption
      {{880, 480}, "Blocked Front/Shade"},         // the higher canvas covers the button
      {{100, 100}, "Blocked Back/Frame"},          // an image with nothing pressable on it
      {{100, 650}, "Control Back/Stick"},          // drawn after the frame it sits on
      {{1120, 320}, "Button Front/Popup/Ok"},      // the icon passes its press up
      {{1250, 380}, "Button Front/Popup/Ok"},      // a button without an image of its own
      {{1020, 250}, "Blocked Front/Popup"},        // a modal backdrop stops the search
      {{1125, 625}, "Slider Front/Popup/Volume"},  // through its fill
      {{530, 130}, "Toggle Back/Sound"},           // through its check mark
      {{1500, 100}, "Nothing"},                    // the switched-off canvas takes nothing
      {{1599.5f, 899.5f}, "Nothing"},
  };
  for (const PointCase& c : cases)
    EXPECT_EQ(HitAt(c.at), c.hit) << "at " << c.at.x << ", " << c.at.y;
}

TEST_F(UiHitTestTest, HitKnowsWhereInTheWidgetThePressLanded) {
  layout.Compute(scene());
  const UiHit hit = HitTest(layout, nullptr, {1125, 640});
  ASSERT_EQ(hit.kind, UiHitKind::Slider);
  EXPECT_NEAR(hit.local.x, 0.25f, 1e-5f);
  EXPECT_NEAR(hit.local.y, 0.2f, 1e-5f);  // from the bottom edge
}

TEST_F(UiHitTestTest, HiddenOrSwitchedOffPartsTakeNothing) {
  scene().FindByPath("Front/Popup")->SetActive(false);
  scene().FindByPath("Back/Sound")->GetComponent<Toggle>()->SetIsOn(false);  // hides the mark
  scene().FindByPath("Back/Frame")->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(HitAt({1120, 320}), "Nothing");
  EXPECT_EQ(HitAt({100, 100}), "Nothing");
  EXPECT_EQ(HitAt({530, 130}), "Toggle Back/Sound");  // its own image still takes it
  EXPECT_EQ(HitAt({551, 151}), "Toggle Back/Sound");
}

TEST_F(UiHitTestTest, AdvertTakesEveryPressThenBannersComeBeforeCanvases) {
  AdScreen& ads = engine().ads().screen();
  ads.PutBanner({AdSource::Placement, 1, "banner", ScreenAnchor::BottomLeft, 320, 50});
  EXPECT_EQ(HitAt({10, 880}, &ads), "Banner 0");  // over the frame
  EXPECT_EQ(HitAt({10, 840}, &ads), "Blocked Back/Frame");

  ASSERT_TRUE(ads.OpenOverlay({AdSource::Unit, 7, "video", true, 5}));
  const AdLayout adverts = LayoutAds(&ads, layout.screen());
  ASSERT_TRUE(adverts.overlay);
  EXPECT_EQ(adverts.closeButton, (UiRect{1600 - 24 - 80, 24, 80, 80}));
  EXPECT_EQ(HitAt(adverts.closeButton.Center(), &ads), "AdvertClose");
  EXPECT_EQ(HitAt({800, 420}, &ads), "Advert");
  EXPECT_EQ(HitAt({10, 880}, &ads), "Advert");
}

TEST(UiAdLayout, BannersSitAtTheirAnchorInTheSafeAreaScaledAsTheInterface) {
  AdScreen ads;
  ads.PutBanner({AdSource::Placement, 1, "a", ScreenAnchor::TopCenter, 320, 50});
  ads.PutBanner({AdSource::Unit, 2, "b", ScreenAnchor::BottomRight, 300, 60});
  UiScreen phone{2400, 1080, {100, 0, 100, 0}};  // scale 1.2 over 2200 x 1080
  const AdLayout out = LayoutAds(&ads, phone);
  ASSERT_EQ(out.banners.size(), 2u);
  EXPECT_FALSE(out.overlay);
  const UiRect top = out.banners[0], corner = out.banners[1];
  EXPECT_NEAR(top.width, 384, 1e-3f);
  EXPECT_NEAR(top.Center().x, 1200, 1e-3f);
  EXPECT_NEAR(top.y, 0, 1e-3f);
  EXPECT_NEAR(corner.Right(), 2300, 1e-3f);
  EXPECT_NEAR(corner.Bottom(), 1080, 1e-3f);
  EXPECT_NEAR(corner.height, 72, 1e-3f);
}

}  // namespace
}  // namespace rb
