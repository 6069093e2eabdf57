/*
 * Checks the main menu against the settings store: what a first start writes, how saved values
 * show on buttons, marks and the slider, and what a press saves. Tests seed the store through the
 * callback of LoadMenu, which runs before the menu scene loads, so the menu starts from those
 * values and has already run one frame when the checks begin. The checks compare the menu
 * component's own fields and widgets with the store. The balance lives in the menu's money field
 * while the menu is open, which is why some tests change that field and then look for it in the
 * store.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "menu/MenuFixture.h"
#include "platform/app/Config.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb::test {
namespace {

// Call text as the scripted placement network records it; the window test counts it to see when an
// interstitial was asked for.
const std::string kInterstitialShow = "Show(Android_Interstitial)";

class MainMenuScriptTest : public MenuFixture {
 protected:
  // The seven values a first menu start writes, spelt out here rather than taken from the
  // game's own table, so that a wrong entry there shows.
  void ExpectFirstRunValues() {
    // This key alone marks a store as initialised: with it set, a later start leaves even missing
    // maxima and a missing sensitivity unwritten.
    EXPECT_EQ(Store().GetInt(keys::kFirst), 1);
    EXPECT_EQ(Store().GetInt(keys::kLanguage), kEnglish);
    EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMusic), 0.5f);
    EXPECT_EQ(Store().GetInt(keys::kMute), 0);
    EXPECT_FLOAT_EQ(Store().GetFloat(keys::kSensitivity), 1.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerHP), 150.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerStamina), 150.0f);
  }
};

TEST_F(MainMenuScriptTest, FreshStoreIsInitialisedAndShowsTheStartingState) {
  LoadMenu();
  ExpectFirstRunValues();
  // These three keys stay absent after a first start, so the closed levels, equipped bat and
  // marked swipe button below come from how the menu treats a missing key, not from saved values.
  EXPECT_FALSE(Store().Has(keys::kCompletedLevels));
  EXPECT_FALSE(Store().Has(keys::kWeaponType));
  EXPECT_FALSE(Store().Has(keys::kControlType));
  MainMenuScript& m = Menu();
  EXPECT_EQ(m.money, 0);
  EXPECT_EQ(m.moneyText->text(), "0");
  for (Button* b : m.levelButtons) EXPECT_FALSE(b->interactable);
  EXPECT_TRUE(m.batEquippedMark->activeSelf());
  // Both equip buttons are off, for different reasons: the bat is already in use and the axe is
  // not owned. The marks tell the two cases apart.
  EXPECT_FALSE(m.batEquipButton->interactable);
  EXPECT_TRUE(m.axeNotOwnedMark->activeSelf());
  EXPECT_FALSE(m.axeEquipButton->interactable);
  EXPECT_TRUE(Marked(m.swipeButton));
  EXPECT_FALSE(Marked(m.joystickButton));
  EXPECT_TRUE(Marked(m.languageButtons[kEnglish]));
  EXPECT_FALSE(m.languageButtons[kEnglish]->interactable);
  EXPECT_FLOAT_EQ(m.musicSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.5f);
  EXPECT_FALSE(Active("Canvas/SettingsWindow"));
  EXPECT_FALSE(Active("Canvas/NoMoneyPanel"));
  EXPECT_TRUE(Active("Canvas/MainWindow"));
  // The menu's own videos start loading with its placement and ad unit.
  EXPECT_EQ(placement->Count("Load(rewardedVideo2_Android)"), 1);
  // LoadMenu clears both call records after the splash scene, so these counts hold only what was
  // asked for from the menu load onwards.
  EXPECT_EQ(unit->Count("LoadRewarded(sandbox-rewarded-menu, [])"), 1);
}

// Every key seeded here has a value unlike its default, and only kFirst is missing. The first-run
// write must put six of them back, for example 300 HP to 150, and leave balance, purchase,
// progress, control and weapon alone.
TEST_F(MainMenuScriptTest, MissingFirstRewritesOnlyTheSevenFirstRunKeys) {
  LoadMenu([](SettingsStore& s) {
    s.SetInt(keys::kLanguage, kKorean);
    s.SetFloat(keys::kMusic, 0.1f);
    s.SetInt(keys::kMute, 1);
    s.SetFloat(keys::kSensitivity, 4);
    s.SetFloat(keys::kMaxPlayerHP, 300);
    s.SetFloat(keys::kMaxPlayerStamina, 225);
    s.SetInt(keys::kAllMoney, 777);
    s.SetInt(keys::kAxeBought, 1);
    s.SetInt(keys::kCompletedLevels, 3);
    s.SetInt(keys::kControlType, kJoystickControl);
    s.SetInt(keys::kWeaponType, kAxe);
  });
  ExpectFirstRunValues();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 777);
  EXPECT_EQ(Store().GetInt(keys::kAxeBought), 1);
  EXPECT_EQ(Store().GetInt(keys::kCompletedLevels), 3);
  EXPECT_EQ(Store().GetInt(keys::kControlType), kJoystickControl);
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kAxe);
  // The kept values must reach the screen as well as survive in the store.
  EXPECT_EQ(Menu().money, 777);
  EXPECT_TRUE(Marked(Menu().joystickButton));
  EXPECT_TRUE(Menu().axeEquippedMark->activeSelf());
}

// A saved music volume of 0 is a real value and must not be mistaken for a missing one.
TEST_F(MainMenuScriptTest, InitialisedStoreIsLeftAloneAndMuteIsRestored) {
  LoadMenu([](SettingsStore& s) {
    s.SetInt(keys::kFirst, 1);
    s.SetFloat(keys::kMusic, 0.0f);
    s.SetInt(keys::kMute, 1);
  });
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMusic), 0.0f);
  EXPECT_FALSE(Store().Has(keys::kMaxPlayerHP));
  EXPECT_FALSE(Store().Has(keys::kSensitivity));
  // The toggle is copied to the store as frames run, and one frame has passed. The saved 1
  // survives only if the toggle was set from the store before that copy.
  EXPECT_TRUE(Menu().muteToggle->isOn());
  EXPECT_EQ(Store().GetInt(keys::kMute), 1);
  EXPECT_FLOAT_EQ(Menu().musicSlider->value(), 0.0f);
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.0f);
}

TEST_F(MainMenuScriptTest, MuteToggleAndMusicSliderApplyEachFrame) {
  LoadMenu();
  MainMenuScript& m = Menu();
  m.muteToggle->SetIsOn(true);
  // Widget changes are given one frame to take effect before each check.
  Frames(1);
  EXPECT_EQ(Store().GetInt(keys::kMute), 1);
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.0f);
  m.musicSlider->SetValue(0.8f);
  Frames(1);
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMusic), 0.8f);  // still written while muted
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.0f);
  m.muteToggle->SetIsOn(false);
  Frames(1);
  EXPECT_EQ(Store().GetInt(keys::kMute), 0);
  // The volume returns to 0.8 without another slider move, because the slider value was kept while
  // muted.
  EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.8f);
}

TEST_F(MainMenuScriptTest, LevelButtonsFollowCompletedLevels) {
  struct Case {
    int completed;
    std::array<bool, 4> pressable;  // levels 2 to 5
  };
  // Index i stands for level i + 2, which opens once i + 1 levels are completed. With 2 completed,
  // levels 2 and 3 are open while 4 and 5 stay shut; 0 and 4 cover the two ends.
  for (const Case& c : {Case{0, {false, false, false, false}}, Case{2, {true, true, false, false}},
                        Case{4, {true, true, true, true}}}) {
    SCOPED_TRACE(c.completed);
    Reset();
    // The fixture resets the game's statics only when it is built and destroyed, so each round has
    // to do it itself to start clean.
    ResetGameStatics();
    LoadMenu([&](SettingsStore& s) {
      s.SetInt(keys::kFirst, 1);
      s.SetInt(keys::kCompletedLevels, c.completed);
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Menu().levelButtons[i]->interactable, c.pressable[i]) << i;
  }
}

TEST_F(MainMenuScriptTest, LevelButtonSavesTheBalanceAndGoesToTheLoadingScreen) {
  LoadMenu([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 500); });
  // Differs from the stored 500, so the check below proves that the press wrote the field and did
  // not just leave the old balance.
  Menu().money = 120;
  Menu().Open3level();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 120);
  // The level number is static, so it outlives the menu component when the scene changes.
  EXPECT_EQ(MainMenuScript::selectedLevel, 3);
  Frames(1);
  EXPECT_EQ(scene().name(), "Loading");
}

TEST_F(MainMenuScriptTest, WindowsSwitchAndAskForAdverts) {
  LoadMenu();
  MainMenuScript& m = Menu();
  m.OpenSettings();
  EXPECT_TRUE(Active("Canvas/SettingsWindow"));
  EXPECT_FALSE(Active("Canvas/MainWindow"));
  EXPECT_FALSE(m.settingsHiddenObject->activeSelf());
  EXPECT_EQ(placement->Count("HideBanner()"), 1);
  // The marks are set again from the store on the way in and out.
  Store().SetInt(keys::kControlType, 5);
  Store().SetInt(keys::kLanguage, kFrench);
  m.CloseSettings();
  // The control type was written straight to the store as 5, with no button pressed, and must
  // still end up on the joystick mark.
  EXPECT_TRUE(Marked(m.joystickButton));
  EXPECT_TRUE(Marked(m.languageButtons[kFrench]));
  EXPECT_FALSE(Marked(m.languageButtons[kEnglish]));
  EXPECT_TRUE(m.settingsHiddenObject->activeSelf());
  EXPECT_EQ(placement->Count(kInterstitialShow), 1);

  m.OpenLevelSelectWindow();
  EXPECT_TRUE(Active("Canvas/LevelSelectWindow"));
  EXPECT_FALSE(Active("Canvas/MainWindow"));
  // Each window must close the one it was opened from, not just the main window, so every step
  // checks the pair.
  m.OpenWeaponShopWindow();
  EXPECT_TRUE(Active("Canvas/WeaponShopWindow"));
  EXPECT_FALSE(Active("Canvas/LevelSelectWindow"));
  m.OpenBoosterShopWindow();
  EXPECT_TRUE(Active("Canvas/BoosterShopWindow"));
  EXPECT_FALSE(Active("Canvas/WeaponShopWindow"));
  m.OpenMainMenu();
  EXPECT_TRUE(Active("Canvas/MainWindow"));
  EXPECT_FALSE(Active("Canvas/BoosterShopWindow"));
  // Four window changes since the last count add a single interstitial to the one from closing the
  // settings.
  EXPECT_EQ(placement->Count(kInterstitialShow), 2);

  // With adverts switched off, the same trips through the windows must leave the count at 2.
  ADSControl::adsSwitchedOff = true;
  m.OpenSettings();
  m.CloseSettings();
  m.OpenMainMenu();
  EXPECT_EQ(placement->Count(kInterstitialShow), 2);
}

TEST_F(MainMenuScriptTest, LanguageButtonsSaveAndMarkTheChoice) {
  LoadMenu();
  MainMenuScript& m = Menu();
  m.SetSpanish();
  EXPECT_EQ(Store().GetInt(keys::kLanguage), kSpanish);
  // Going through the whole table shows that exactly one language is marked and that it is the
  // only one that cannot be pressed again.
  for (int code = 0; code < kLanguageCount; ++code) {
    EXPECT_EQ(Marked(m.languageButtons[code]), code == kSpanish) << code;
    EXPECT_EQ(m.languageButtons[code]->interactable, code != kSpanish) << code;
  }
  // Labels get a little over three seconds to follow a language change, while the marks above are
  // checked at once.
  Seconds(3.1);
  auto label = [&](const std::string& path) {
    return scene().FindByPath(path)->GetComponent<Text>()->text();
  };
  EXPECT_EQ(label("Canvas/MainWindow/PlayButton/Label"), "Jugar");
  m.SetJapan();
  EXPECT_EQ(Store().GetInt(keys::kLanguage), kJapanese);
  EXPECT_TRUE(Marked(m.languageButtons[kJapanese]));
  // A code outside the table marks nothing and leaves every text as it was.
  Seconds(3.1);
  Store().SetInt(keys::kLanguage, 10);
  m.CheckLanguage();
  Seconds(3.1);
  // The wait before the store was changed let the Japanese text arrive, so this shows a label that
  // was kept and not one still due to change.
  EXPECT_EQ(label("Canvas/MainWindow/PlayButton/Label"), "プレイ");
  for (Button* b : m.languageButtons) {
    EXPECT_FALSE(Marked(b));
    EXPECT_TRUE(b->interactable);
  }
}

TEST_F(MainMenuScriptTest, QuitSavesTheBalanceAndStoreLinksOpenTheirPages) {
  LoadMenu([](SettingsStore& s) { s.SetInt(keys::kAllMoney, 900); });
  Menu().VoteTheApp();
  // Opening a page is observed through the log line, with the expected address taken from the
  // config entry.
  EXPECT_TRUE(logLines().Contains("Opening URL: " + engine().config().Get("gameStorePage")));
  Menu().MoreApps();
  EXPECT_TRUE(logLines().Contains("Opening URL: " + engine().config().Get("makerAppsPage")));
  Menu().money = 40;
  Menu().QuitApp();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 40);
  // Quitting shows as a request on the engine, which is still alive here, so the saved balance can
  // be read after the call.
  EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace
}  // namespace rb::test
