#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/ui/AdvertDrawer.h"
#include "desktop/ui/JoystickMath.h"
#include "desktop/ui/UiWindowTesting.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/ui/Slider.h"
#include "support/LevelFixture.h"

namespace rb {
namespace {

// The fixture level in a 640 x 360 window, its world not drawn.
class WindowUiLevelTest : public test::LevelFixture {
 protected:
  GameObject& Object(const std::string& path) { return *scene().FindByPath("Canvas/" + path); }

  // How far along its bar a slider's fill reaches, as a share of the bar: the last column of
  // the bar's middle row drawn in the colour its fill has near the left end when full.
  static float FillReach(const test::Frame& frame, const UiRect& bar, Color fill) {
    const float y = bar.Center().y;
    float last = bar.x;
    for (float x = bar.x; x < bar.Right(); x += 1)
      if (test::Frame::Distance(frame.At(x, y), fill) < 0.12f) last = x;
    return (last - bar.x) / bar.width;
  }
};

TEST_F(WindowUiLevelTest, TheHudBarsAreAsLongAsHpAndStaminaAreFull) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadLevel();
  Frames(1);
  const UiRect hp = test::RectOf(*frontEnd, Object("HUD/HPSlider"));
  const UiRect stamina = test::RectOf(*frontEnd, Object("HUD/StaminaSlider"));
  const test::Frame full = test::Frame::Of(*frontEnd);
  const Color hpFill = full.At(hp.x + 0.06f * hp.width, hp.Center().y);
  const Color staminaFill = full.At(stamina.x + 0.06f * stamina.width, stamina.Center().y);
  const float hpFull = FillReach(full, hp, hpFill);
  const float staminaFull = FillReach(full, stamina, staminaFill);
  EXPECT_GT(hpFull, 0.85f);
  EXPECT_GT(staminaFull, 0.85f);

  Player().m_HP = Player().m_MaxHP / 2;
  Hub().UpdatePlayerHP();
  Player().m_Stamina = Player().m_MaxStamina / 4;  // the HUD reads it in its Update
  // A touch on the look area lays the screen out before that Update; the frame must not
  // show that layout.
  const Vec2 look = test::RectOf(*frontEnd, Object("SwipeControls/LookSwipeArea")).Center();
  test::PushFinger(*frontEnd, SDL_FINGERDOWN, 1, look);
  Frames(1);
  const test::Frame hurt = test::Frame::Of(*frontEnd);
  EXPECT_NEAR(FillReach(hurt, hp, hpFill) / hpFull, 0.5f, 0.08f);
  EXPECT_NEAR(FillReach(hurt, stamina, staminaFill) / staminaFull, 0.25f, 0.08f);
}

TEST_F(WindowUiLevelTest, TheVictoryWindowShowsTheMoneyWon) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadLevel();
  Player().m_LevelMoney = 350;
  Hub().enemiesNumber = 0;  // as after the last enemy's death
  Hub().checkEnemiesNumber();
  Seconds(7.1);  // the window waits for the last blow to sink in
  ASSERT_TRUE(Active("Canvas/VictoryWindow"));
  ASSERT_EQ(Hub().victoryMoneyText->text(), "350$");
  const UiRect money = test::RectOf(*frontEnd, Object("VictoryWindow/MoneyText"));
  ASSERT_GT(money.width * money.height, 100);
  const test::Frame won = test::Frame::Of(*frontEnd);
  Hub().victoryMoneyText->SetText("");
  Frames(1);
  const test::Frame blank = test::Frame::Of(*frontEnd);
  // The ink: pixels of the text's rect that the text changed, and nothing outside it did.
  int ink = 0, elsewhere = 0;
  for (int y = 0; y < won.height; ++y)
    for (int x = 0; x < won.width; ++x) {
      const bool changed = test::Frame::Distance(won.At(x, y), blank.At(x, y)) > 0.3f;
      (money.Contains({x + 0.5f, y + 0.5f}) ? ink : elsewhere) += changed;
    }
  EXPECT_GT(ink, static_cast<int>(money.width * money.height * 0.05f));
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(WindowUiLevelTest, AnAdvertCoversTheScreenTakesEveryPressAndClosesByItsButton) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadLevel();
  AdScreen& ads = engine().ads().screen();
  Frames(1);
  const test::Frame before = test::Frame::Of(*frontEnd);
  AdBanner banner;
  banner.key = 77;
  ads.PutBanner(banner);
  Frames(1);
  const UiRect pause = test::RectOf(*frontEnd, Object("HUD/PauseButton"));
  const AdLayout bannerOnly = LayoutAds(&ads, frontEnd->ui()->screen().screen());
  ASSERT_EQ(bannerOnly.banners.size(), 1u);
  const UiRect strip = bannerOnly.banners[0];
  EXPECT_EQ(strip.x, 0);  // at the bottom left, as the network asked
  EXPECT_EQ(strip.Bottom(), static_cast<float>(before.height));
  const test::Frame withBanner = test::Frame::Of(*frontEnd);
  int changed = 0, inside = 0;
  for (float y = strip.y + 3; y < strip.Bottom() - 3; y += 2)
    for (float x = strip.x + 3; x < strip.Right() - 3; x += 2, inside++)
      changed += test::Frame::Distance(withBanner.At(x, y), before.At(x, y)) > 0.2f ||
                 test::Frame::Distance(withBanner.At(x, y), Color{0.96f, 0.94f, 0.84f, 1}) < 0.1f;
  EXPECT_GT(changed, inside * 8 / 10);

  AdOverlay overlay;
  overlay.source = AdSource::Unit;
  overlay.key = 4242;  // a show of no network's: it stays until closed here
  overlay.length = 5;
  ASSERT_TRUE(ads.OpenOverlay(overlay));
  Frames(1);
  const AdLayout layout = LayoutAds(&ads, frontEnd->ui()->screen().screen());
  const test::Frame frame = test::Frame::Of(*frontEnd);
  // Left, right and bottom margins of the screen are the advert's backdrop, HUD or not.
  int covered = 0, samples = 0;
  for (float t = 0.02f; t < 1; t += 0.06f) {
    for (Vec2 p :
         {Vec2{frame.width * 0.05f, frame.height * t}, Vec2{frame.width * 0.95f, frame.height * t},
          Vec2{frame.width * t, frame.height * 0.95f}}) {
      if (layout.closeButton.Contains(p) || p.y < layout.closeButton.Bottom()) continue;
      samples++;
      covered += test::Frame::Distance(frame.At(p.x, p.y), AdvertDrawer::kBackdrop) < 0.06f;
    }
  }
  EXPECT_EQ(covered, samples);
  EXPECT_GT(frame.Ink(layout.closeButton, AdvertDrawer::kBackdrop),
            static_cast<int>(layout.closeButton.width * layout.closeButton.height * 0.4f));

  // The pause button under the advert takes nothing; the close button takes the click.
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONDOWN, pause.Center());
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONUP, pause.Center());
  Frames(2);
  EXPECT_FALSE(Active("Canvas/PauseWindow"));
  ASSERT_NE(ads.Overlay(), nullptr);
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONDOWN, layout.closeButton.Center());
  test::PushMouse(*frontEnd, SDL_MOUSEBUTTONUP, layout.closeButton.Center());
  Frames(1);
  ASSERT_NE(ads.Overlay(), nullptr);
  EXPECT_TRUE(ads.Overlay()->closePressed);
}

TEST_F(WindowUiLevelTest, OneThumbOnTheJoystickAndAFingerOnTheLookAreaWorkAtOnce) {
  RB_OPEN_UI_WINDOW_OR_SKIP(frontEnd, engine());
  LoadLevel();
  Frames(1);
  const UiRect stick = test::RectOf(*frontEnd, Object("SwipeControls/MoveJoystick"));
  const UiRect look = test::RectOf(*frontEnd, Object("SwipeControls/LookSwipeArea"));
  ASSERT_GT(stick.width, 0);
  const Vec2 thumb = stick.Center();
  const Vec2 finger = look.Center();
  test::PushFinger(*frontEnd, SDL_FINGERDOWN, 1, thumb);
  test::PushFinger(*frontEnd, SDL_FINGERDOWN, 2, finger);
  Frames(1);
  const float travel = JoystickTravel({stick.x, stick.y, stick.width, stick.height});
  test::PushFinger(*frontEnd, SDL_FINGERMOTION, 1, thumb + Vec2{travel + 10, 0});
  test::PushFinger(*frontEnd, SDL_FINGERMOTION, 2, finger + Vec2{0, -3});
  Frames(1);
  TouchControls& in = engine().input();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal1"), 1);
  EXPECT_NEAR(in.GetAxis("Vertical1"), 0, 1e-4);
  EXPECT_GT(in.GetAxis("Vertical"), 0);  // up on the glass looks up
  EXPECT_EQ(in.GetAxis("Horizontal"), 0);

  test::PushFinger(*frontEnd, SDL_FINGERUP, 1, thumb + Vec2{travel + 10, 0});
  test::PushFinger(*frontEnd, SDL_FINGERUP, 2, finger + Vec2{0, -3});
  Frames(1);
  EXPECT_EQ(in.GetAxis("Horizontal1"), 0);
  EXPECT_EQ(in.GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace rb
