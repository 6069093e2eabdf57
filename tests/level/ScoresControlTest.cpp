/*
 * Loads fixture levels and checks what the hub displays, saves and opens next, from the start of
 * the scene through victory, pause and settings to the return to the menu. Tests that depend on
 * saved values seed the settings store in the LoadLevel callback, so the values are in place when
 * the scene starts. They then set public counters or call hub methods directly and step the clock
 * with Seconds or Frames. Results are read back from the widgets, the store, the audio listener
 * and the scene name. Table tests call Reset before each load so that one case's saved values do
 * not reach the next.
 */
#include <gtest/gtest.h>

#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/LevelFixture.h"

namespace rb::test {
namespace {

class ScoresControlTest : public LevelFixture {};

TEST_F(ScoresControlTest, SceneStartSetsUpTheDisplay) {
  LoadLevel();
  EXPECT_FALSE(Active("Canvas/HUD/DonutButton"));
  // Both bars hold a fraction rather than points, so 135 HP out of 150 reads 0.9.
  EXPECT_FLOAT_EQ(Hub().hpSlider->maxValue(), 1);
  EXPECT_FLOAT_EQ(Hub().staminaSlider->maxValue(), 1);
  for (const char* hidden : {"Canvas/HealWindow", "Canvas/ChestWindow", "Canvas/DefeatOverlay",
                             "Canvas/VictoryWindow", "Canvas/PauseWindow", "Canvas/DefeatWindow"})
    EXPECT_FALSE(Active(hidden)) << hidden;
  EXPECT_EQ(Hub().player, &Player());
  EXPECT_EQ(Hub().userControl, &Input());
  EXPECT_EQ(Hub().moneyText->text(), "0");
  EXPECT_TRUE(Active("Canvas/LevelIntro"));
  Seconds(5.1);
  // The lookup itself must fail here: the intro is gone from the scene, not merely inactive.
  EXPECT_EQ(scene().FindByPath("Canvas/LevelIntro"), nullptr);
}

// completedBefore is in the store when the level loads. completedAfter is the larger of that and
// levelNumber, so replaying level 2 after finishing level 4 must not lower the stored 4.
struct VictoryCase {
  const char* what;
  int levelNumber;
  int completedBefore;
  int completedAfter;
};

TEST_F(ScoresControlTest, VictoryShowsAndSavesAfterSevenSecondsThenReturnsToTheMenu) {
  const VictoryCase cases[] = {
      {"first win of level 1", 1, 0, 1},
      {"level 2 after level 4 keeps 4", 2, 4, 4},
  };
  for (const VictoryCase& c : cases) {
    Reset();
    LoadLevel([&](SettingsStore& s) {
      s.SetInt(keys::kAllMoney, 1000);
      s.SetInt(keys::kCompletedLevels, c.completedBefore);
    });
    Hub().levelNumber = c.levelNumber;
    Player().m_LevelMoney = 300;
    Hub().enemiesNumber = 0;  // as after the last enemy's death
    Hub().checkEnemiesNumber();
    Seconds(3);
    Player().m_LevelMoney = 350;  // picked up during the wait: still counts
    // This makes 6.9 s since the check, so the window is still closed. The next 0.2 s crosses the
    // seven-second mark.
    Seconds(3.9);
    EXPECT_FALSE(Active("Canvas/VictoryWindow")) << c.what;
    Seconds(0.2);
    EXPECT_TRUE(Active("Canvas/VictoryWindow")) << c.what;
    EXPECT_EQ(Hub().victoryMoneyText->text(), "350$") << c.what;
    // The level money is read when the window opens, not when the countdown starts: 1000 + 350 =
    // 1350, where an early read would give 1300.
    EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 1350) << c.what;
    EXPECT_EQ(engine().settings().GetInt(keys::kCompletedLevels), c.completedAfter) << c.what;
    Player().m_LevelMoney = 999;  // too late to count
    // The menu follows 20 s after the window, about 27 s after the check: at 26.9 s the level is
    // still loaded, at 27.2 s it is not.
    Seconds(19.8);
    EXPECT_EQ(scene().name(), "Fixture") << c.what;
    Seconds(0.3);
    EXPECT_EQ(scene().name(), "Menu") << c.what;
    EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 1350) << c.what;
  }
}

TEST_F(ScoresControlTest, ALevelCreditsItsVictoryOnce) {
  LoadLevel();
  Player().m_LevelMoney = 200;
  // The last enemy was also the last captive's last guard: both checks reach zero.
  Hub().enemiesNumber = 0;
  Hub().girlsNumber = 0;
  // Both checks see zero in the same frame. Were each to run its own countdown, the store would
  // end at 400 and the menu would load twice.
  Hub().checkEnemiesNumber();
  Hub().checkGirlsNumber();
  EXPECT_EQ(Hub().girlsNumberText->text(), "0");
  Seconds(7.1);
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 200);
  Seconds(20.1);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_EQ(engine().SceneLoads(), 2);  // the level, then the menu once
}

TEST_F(ScoresControlTest, ACheckAboveZeroHidesTheVictoryWindowButTheVictoryGoesOn) {
  LoadLevel();
  Hub().girlsNumber = 0;
  Hub().checkGirlsNumber();
  Seconds(7.1);
  EXPECT_TRUE(Active("Canvas/VictoryWindow"));
  // A count above zero closes the window again but does not cancel the running routine, so the
  // menu still loads 20 s after the victory.
  Hub().enemiesNumber = 2;
  Hub().checkEnemiesNumber();
  EXPECT_FALSE(Active("Canvas/VictoryWindow"));
  Seconds(20.1);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(ScoresControlTest, VictoryWithNoMoneyReadsZeroDollars) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 70); });
  Hub().enemiesNumber = 0;
  Hub().checkEnemiesNumber();
  Seconds(7.1);
  EXPECT_EQ(Hub().victoryMoneyText->text(), "0$");
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 70);
}

TEST_F(ScoresControlTest, PausingDelaysTheVictory) {
  LoadLevel();
  Hub().enemiesNumber = 0;
  Hub().checkEnemiesNumber();
  Seconds(5);
  Hub().Pause();
  // The countdown runs on scaled time, so these 30 s add nothing to it. The 5 s before the pause
  // and the 2.1 s after it make the 7.1 s needed.
  Seconds(30);
  EXPECT_FALSE(Active("Canvas/VictoryWindow"));
  Hub().ContinueGame();
  Seconds(2.1);
  EXPECT_TRUE(Active("Canvas/VictoryWindow"));
}

TEST_F(ScoresControlTest, GoToMenuSavesNothingAndRestoresTheTimeScale) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 5); });
  Player().m_LevelMoney = 500;
  // Stands in for a paused game. GoToMenu has to put the scale back to 1, or the menu would start
  // with its clock stopped.
  engine().time().SetTimeScale(0);
  Hub().GoToMenu();
  Frames(1);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 1);
  EXPECT_EQ(engine().settings().GetInt(keys::kAllMoney), 5);
}

TEST_F(ScoresControlTest, RateTheAppOpensTheStorePage) {
  EngineOptions o;
  o.settings["gameStorePage"] = "https://store.example/rescue-brawl";
  // The store page comes from the engine options, so the engine must be rebuilt with them before
  // the level loads.
  Reset(o);
  LoadLevel();
  Hub().RateTheApp();
  // The cast is unchecked and holds only while the fixture's engine runs on the headless services,
  // which record the opened addresses.
  auto& app = static_cast<HeadlessAppServices&>(engine().app());
  ASSERT_EQ(app.OpenedUrls().size(), 1u);
  EXPECT_EQ(app.OpenedUrls()[0], "https://store.example/rescue-brawl");
}

TEST_F(ScoresControlTest, RunButtonsSetTheRunningFlagThroughTheVirtualInput) {
  LoadLevel();
  engine().input().SetHeld("Run", true);
  // The held button reaches the player when a frame reads the input, so the flag is checked only
  // after one step.
  Frames(1);
  EXPECT_TRUE(Player().m_Running);
  engine().input().SetHeld("Run", false);
  Frames(1);
  EXPECT_FALSE(Player().m_Running);
}

// Pause window and level settings.

TEST_F(ScoresControlTest, StartAppliesSavedSettings) {
  // Only a mute value of 1 silences the listener and turns the toggle on. A stored 2 counts as not
  // muted, and the listener then takes the music volume, 0.3.
  struct Case {
    int mute;
    float music;
    bool toggleOn;
    float listener;
  } cases[] = {{0, 0.5f, false, 0.5f}, {1, 0.5f, true, 0}, {2, 0.3f, false, 0.3f}};
  for (const Case& c : cases) {
    Reset();
    LoadLevel([&](SettingsStore& s) {
      s.SetInt(keys::kMute, c.mute);
      s.SetFloat(keys::kMusic, c.music);
      s.SetFloat(keys::kSensitivity, 7);  // beyond the slider's range
    });
    EXPECT_EQ(Hub().muteToggle->isOn(), c.toggleOn) << "mute " << c.mute;
    EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), c.listener) << "mute " << c.mute;
    EXPECT_FLOAT_EQ(Hub().sensitivitySlider->maxValue(), 5);
    // The slider clamps the stored 7 to its maximum of 5, so its value and the rig's speed differ
    // until settings are saved from the window.
    EXPECT_FLOAT_EQ(Hub().sensitivitySlider->value(), 5);
    EXPECT_FLOAT_EQ(Rig().m_TurnSpeed, 7);  // the rig takes the saved value itself
  }
}

TEST_F(ScoresControlTest, SlidersChangeNothingUntilContinueThenMuteKeepsTheMusic) {
  LoadLevel();
  Hub().Pause();
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 0);
  EXPECT_TRUE(Active("Canvas/PauseWindow"));
  Hub().musicSlider->SetValue(0.9f);
  Hub().sensitivitySlider->SetValue(3);
  Hub().muteToggle->SetIsOn(true);
  Frames(5);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat(keys::kMusic), 0.5f);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat(keys::kSensitivity), 1);
  // Continuing is what writes the settings. Because mute is on, the music slider's 0.9 is dropped
  // and the stored 0.5 survives for a later unmute, while the sensitivity of 3 is saved
  // regardless.
  Hub().ContinueGame();
  EXPECT_EQ(engine().settings().GetInt(keys::kMute), 1);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat(keys::kMusic), 0.5f);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat(keys::kSensitivity), 3);
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0);
  EXPECT_FLOAT_EQ(Rig().m_TurnSpeed, 3);
  EXPECT_FALSE(Active("Canvas/PauseWindow"));
  EXPECT_FLOAT_EQ(engine().time().TimeScale(), 1);

  Hub().Pause();
  EXPECT_FLOAT_EQ(Hub().musicSlider->value(), 0.5f);  // refreshed from the store
  Hub().muteToggle->SetIsOn(false);
  Hub().musicSlider->SetValue(0.25f);
  // Leaving through the pause window saves as continuing does. The store and the listener are up
  // to date at once, but the scene changes only with the next frame.
  Hub().PauseGoToMenu();
  EXPECT_EQ(engine().settings().GetInt(keys::kMute), 0);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat(keys::kMusic), 0.25f);
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.25f);
  Frames(1);
  EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(ScoresControlTest, ControlSchemeSwitchMarksSavesAndShowsAtOnce) {
  LoadLevel([](SettingsStore& s) { s.SetInt(keys::kControlType, 2); });  // 2 counts as joystick
  EXPECT_TRUE(Active("Canvas/JoystickControls"));
  EXPECT_FALSE(Active("Canvas/SwipeControls"));
  Hub().Pause();
  EXPECT_FALSE(Hub().joystickButton->interactable);
  EXPECT_TRUE(Hub().swipeButton->interactable);
  EXPECT_TRUE(Active("Canvas/PauseWindow/JoystickButton/Mark"));
  EXPECT_FALSE(Active("Canvas/PauseWindow/SwipeButton/Mark"));

  ASSERT_TRUE(Hub().swipeButton->Click());
  EXPECT_EQ(engine().settings().GetInt(keys::kControlType), 0);
  EXPECT_TRUE(Active("Canvas/SwipeControls"));
  EXPECT_FALSE(Active("Canvas/JoystickControls"));
  EXPECT_FALSE(Hub().swipeButton->interactable);
  EXPECT_TRUE(Active("Canvas/PauseWindow/SwipeButton/Mark"));
  EXPECT_FALSE(Hub().swipeButton->Click());  // the current scheme's button is not pressable
  // This flag belongs to the class rather than to one hub, so its value outlives a scene load.
  EXPECT_TRUE(ScoresControl::controlsReady);

  // The choice is written as 1, although the level was loaded with 2 for the same scheme.
  Hub().joystickButton->Click();
  Hub().PauseGoToMenu();
  EXPECT_EQ(engine().settings().GetInt(keys::kControlType), 1);  // saved before leaving
}

}  // namespace
}  // namespace rb::test
