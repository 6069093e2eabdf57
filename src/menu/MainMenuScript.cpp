/*
 * Runs the main menu by keeping the saved settings, the widgets and an in-memory money balance in
 * step. Start loads the saved state into the widgets, and from then on Update copies the music
 * slider and mute toggle back into the settings. Button handlers mostly pass a code or price to a
 * shared helper, which changes the settings or the balance and then redraws the marks concerned.
 * Purchases check and reduce the in-memory balance, so it has to be loaded before anything writes
 * it back and written back before the scene is left.
 */
#include "menu/MainMenuScript.h"

#include <string>

#include "ads/ADSControl.h"
#include "platform/app/AppServices.h"
#include "platform/app/Config.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/SelectionMark.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/FirstRun.h"
#include "menu/ShopPrices.h"
#include "state/GameNames.h"
#include "state/Money.h"
#include "state/SavedKeys.h"

namespace rb {

// Static, so the choice outlives this component when OpenLevel loads the next scene. It holds 0
// until a level button stores 1 to 5.
int MainMenuScript::selectedLevel = 0;
std::string MainMenuScript::rewardedPlacementId = MainMenuScript::kRewardedPlacement;

namespace {
// Index 0 of the price table is not used here: the bat has no buy handler, and EquipWeapon accepts
// it without a purchase.
constexpr int kAxePrice = shop::kWeaponPrices[1];
constexpr int kMachetePrice = shop::kWeaponPrices[2];
constexpr int kHammerPrice = shop::kWeaponPrices[3];
constexpr int kKatanaPrice = shop::kWeaponPrices[4];

// The booster table holds the three health prices first and the three stamina prices after them,
// each group from the smallest booster to the largest, so reordering it would silently swap
// prices.
constexpr int kHPBooster25Price = shop::kBoosterPrices[0];
constexpr int kHPBooster50Price = shop::kBoosterPrices[1];
constexpr int kHPBooster100Price = shop::kBoosterPrices[2];
constexpr int kStaminaBooster25Price = shop::kBoosterPrices[3];
constexpr int kStaminaBooster50Price = shop::kBoosterPrices[4];
constexpr int kStaminaBooster100Price = shop::kBoosterPrices[5];
// What each booster size multiplies the saved maximum by.
constexpr float kBooster25Factor = 1.25f;
constexpr float kBooster50Factor = 1.5f;
constexpr float kBooster100Factor = 2;
}  // namespace

// Registers fields and handlers under string names. The strings are independent of the C++
// identifiers, so renaming a member does not rename its entry, and a new button handler needs its
// own line here.
void MainMenuScript::Describe(Fields& f) {
  f.Value("rewardedAdUnitId", rewardedAdUnitId);
  f.Ref("settingsHiddenObject", settingsHiddenObject);
  f.Ref("joystickButton", joystickButton);
  f.Ref("swipeButton", swipeButton);
  f.RefList("languageButtons", languageButtons);
  f.Ref("musicSlider", musicSlider);
  f.Ref("muteToggle", muteToggle);
  f.Ref("settingsWindow", settingsWindow);
  f.Ref("moneyText", moneyText);
  f.Value("money", money);
  f.RefList("levelButtons", levelButtons);
  f.Ref("axeNotOwnedMark", axeNotOwnedMark);
  f.Ref("macheteNotOwnedMark", macheteNotOwnedMark);
  f.Ref("hammerNotOwnedMark", hammerNotOwnedMark);
  f.Ref("katanaNotOwnedMark", katanaNotOwnedMark);
  f.Ref("batEquipButton", batEquipButton);
  f.Ref("axeEquipButton", axeEquipButton);
  f.Ref("macheteEquipButton", macheteEquipButton);
  f.Ref("hammerEquipButton", hammerEquipButton);
  f.Ref("katanaEquipButton", katanaEquipButton);
  f.Ref("batEquippedMark", batEquippedMark);
  f.Ref("axeEquippedMark", axeEquippedMark);
  f.Ref("macheteEquippedMark", macheteEquippedMark);
  f.Ref("hammerEquippedMark", hammerEquippedMark);
  f.Ref("katanaEquippedMark", katanaEquippedMark);
  f.Ref("mainWindow", mainWindow);
  f.Ref("levelSelectWindow", levelSelectWindow);
  f.Ref("weaponShopWindow", weaponShopWindow);
  f.Ref("boosterShopWindow", boosterShopWindow);
  f.Ref("noMoneyPanel", noMoneyPanel);
  f.Ref("batEquippedMark2", batEquippedMark2);
  f.Ref("axeEquippedMark2", axeEquippedMark2);
  f.Ref("macheteEquippedMark2", macheteEquippedMark2);
  f.Ref("hammerEquippedMark2", hammerEquippedMark2);
  f.Ref("katanaEquippedMark2", katanaEquippedMark2);

  f.Handler("OpenSettings", &MainMenuScript::OpenSettings);
  f.Handler("CloseSettings", &MainMenuScript::CloseSettings);
  f.Handler("OpenMainMenu", &MainMenuScript::OpenMainMenu);
  f.Handler("OpenLevelSelectWindow", &MainMenuScript::OpenLevelSelectWindow);
  f.Handler("OpenWeaponShopWindow", &MainMenuScript::OpenWeaponShopWindow);
  f.Handler("OpenBoosterShopWindow", &MainMenuScript::OpenBoosterShopWindow);
  f.Handler("CloseNoMoneyPanel", &MainMenuScript::CloseNoMoneyPanel);
  f.Handler("CheckOpenLevels", &MainMenuScript::CheckOpenLevels);
  f.Handler("Open1level", &MainMenuScript::Open1level);
  f.Handler("Open2level", &MainMenuScript::Open2level);
  f.Handler("Open3level", &MainMenuScript::Open3level);
  f.Handler("Open4level", &MainMenuScript::Open4level);
  f.Handler("Open5level", &MainMenuScript::Open5level);
  f.Handler("SetJoystickControl", &MainMenuScript::SetJoystickControl);
  f.Handler("SetSwipeControl", &MainMenuScript::SetSwipeControl);
  f.Handler("CheckControl", &MainMenuScript::CheckControl);
  f.Handler("SetEnglish", &MainMenuScript::SetEnglish);
  f.Handler("SetRussian", &MainMenuScript::SetRussian);
  f.Handler("SetSpanish", &MainMenuScript::SetSpanish);
  f.Handler("SetGerman", &MainMenuScript::SetGerman);
  f.Handler("SetItalian", &MainMenuScript::SetItalian);
  f.Handler("SetChinese", &MainMenuScript::SetChinese);
  f.Handler("SetJapan", &MainMenuScript::SetJapan);
  f.Handler("SetArabic", &MainMenuScript::SetArabic);
  f.Handler("SetKorean", &MainMenuScript::SetKorean);
  f.Handler("SetFrench", &MainMenuScript::SetFrench);
  f.Handler("CheckLanguage", &MainMenuScript::CheckLanguage);
  f.Handler("QuitApp", &MainMenuScript::QuitApp);
  f.Handler("VoteTheApp", &MainMenuScript::VoteTheApp);
  f.Handler("MoreApps", &MainMenuScript::MoreApps);
  f.Handler("BuyAxe", &MainMenuScript::BuyAxe);
  f.Handler("BuyMachete", &MainMenuScript::BuyMachete);
  f.Handler("BuyHammer", &MainMenuScript::BuyHammer);
  f.Handler("BuyKatana", &MainMenuScript::BuyKatana);
  f.Handler("EquipBat", &MainMenuScript::EquipBat);
  f.Handler("EquipAxe", &MainMenuScript::EquipAxe);
  f.Handler("EquipMachete", &MainMenuScript::EquipMachete);
  f.Handler("EquipHammer", &MainMenuScript::EquipHammer);
  f.Handler("EquipKatana", &MainMenuScript::EquipKatana);
  f.Handler("checkCurrentWeapon", &MainMenuScript::checkCurrentWeapon);
  f.Handler("checkBoughtWeapon", &MainMenuScript::checkBoughtWeapon);
  f.Handler("BuyHPBooster25", &MainMenuScript::BuyHPBooster25);
  f.Handler("BuyHPBooster50", &MainMenuScript::BuyHPBooster50);
  f.Handler("BuyHPBooster100", &MainMenuScript::BuyHPBooster100);
  f.Handler("BuyStaminaBooster25", &MainMenuScript::BuyStaminaBooster25);
  f.Handler("BuyStaminaBooster50", &MainMenuScript::BuyStaminaBooster50);
  f.Handler("BuyStaminaBooster100", &MainMenuScript::BuyStaminaBooster100);
  f.Handler("WatchCommercial", &MainMenuScript::WatchCommercial);
}

// The order matters here: first-run values come before any read of the settings, saved values
// reach the widgets before Update copies the widgets back, and the balance is loaded before the
// weapon refresh writes it out.
void MainMenuScript::Start() {
  SettingsStore& store = engine().settings();
  Audio& audio = engine().audio();
  engine().time().SetTimeScale(1);
  audio.SetListenerVolume(1);
  // The toggle starts off and is switched on further down only if the saved setting says muted.
  muteToggle->SetIsOn(false);
  InitialiseFirstRun(store, audio);
  // An id supplied by the scene wins; the configured one only fills a gap. This has to be settled
  // before the two load requests below.
  if (rewardedAdUnitId.empty())
    rewardedAdUnitId = engine().config().Get(settings::kMenuRewardedAdUnitId);
  m_rewardedVideo.LoadPlacementRewardedAd();
  m_rewardedVideo.LoadRewardedAd();
  CheckControl();
  CheckLanguage();
  if (IsMuted(store.GetInt(keys::kMute))) {
    muteToggle->SetIsOn(true);
    audio.SetListenerVolume(0);
  }
  // Update saves the slider's value unconditionally, so without this line the slider's initial
  // position would overwrite the saved music volume.
  musicSlider->SetValue(store.GetFloat(keys::kMusic));
  SetShown(settingsWindow, false);
  SetShown(levelSelectWindow, false);
  SetShown(weaponShopWindow, false);
  SetShown(boosterShopWindow, false);
  batEquipButton->interactable = true;
  // Level buttons start locked, and CheckOpenLevels then sets each one from the saved progress.
  for (Button* b : levelButtons) b->interactable = false;
  CheckOpenLevels();
  // Must come before RefreshWeapons, which writes this member back to the settings; otherwise the
  // saved balance would be replaced by whatever the field held before loading.
  money = store.GetInt(keys::kAllMoney);
  // Hides all ownership and equipped marks along with the no-money panel. RefreshWeapons then
  // shows just the marks that apply, while the panel stays hidden until a purchase fails.
  for (GameObject* o : {noMoneyPanel, axeNotOwnedMark, macheteNotOwnedMark, hammerNotOwnedMark,
                        katanaNotOwnedMark, batEquippedMark2, axeEquippedMark2,
                        macheteEquippedMark2, hammerEquippedMark2, katanaEquippedMark2,
                        batEquippedMark, axeEquippedMark, macheteEquippedMark, hammerEquippedMark,
                        katanaEquippedMark})
    SetShown(o, false);
  RefreshWeapons();
  ADSControl::ShowBannerIfRunning();
}

// The widgets are the source of truth while the menu runs: their state is saved on each update, so
// a volume or mute value written to the settings elsewhere is overwritten by the next one.
void MainMenuScript::Update() {
  SettingsStore& store = engine().settings();
  moneyText->SetText(std::to_string(money));
  // Saved even while muted, so the chosen level is kept. With the slider at 0.4 and mute on, the
  // listener gets 0 but 0.4 stays stored, and switching mute off brings 0.4 back.
  store.SetFloat(keys::kMusic, musicSlider->value());
  if (muteToggle->isOn()) {
    store.SetInt(keys::kMute, 1);
    engine().audio().SetListenerVolume(0);
  } else {
    store.SetInt(keys::kMute, 0);
    engine().audio().SetListenerVolume(store.GetFloat(keys::kMusic));
  }
}

// Windows.

void MainMenuScript::OpenSettings() {
  // The banner hidden at the end of this method comes back in CloseSettings, so the two handlers
  // work as a pair.
  SetShown(mainWindow, false);
  SetShown(settingsWindow, true);
  SetShown(settingsHiddenObject, false);
  CheckControl();
  ADSControl::HideBannerIfRunning();
}

void MainMenuScript::CloseSettings() {
  SetShown(mainWindow, true);
  SetShown(settingsWindow, false);
  SetShown(settingsHiddenObject, true);
  // Redraws the language and control marks from the saved codes after the windows have been
  // switched.
  CheckLanguage();
  CheckControl();
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  ADSControl::ShowBannerIfRunning();
}

void MainMenuScript::OpenMainMenu() {
  // Of the four windows switched here and in the three methods below, exactly one is shown at a
  // time. The settings window is not among them; only OpenSettings, CloseSettings and Start change
  // it.
  SetShown(mainWindow, true);
  SetShown(levelSelectWindow, false);
  SetShown(weaponShopWindow, false);
  SetShown(boosterShopWindow, false);
  CheckControl();
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  ADSControl::ShowBannerIfRunning();
}

void MainMenuScript::OpenLevelSelectWindow() {
  SetShown(mainWindow, false);
  SetShown(levelSelectWindow, true);
  SetShown(weaponShopWindow, false);
  SetShown(boosterShopWindow, false);
  // Unlocking is worked out again on each opening, so the buttons follow the saved progress at
  // that moment.
  CheckOpenLevels();
}

void MainMenuScript::OpenWeaponShopWindow() {
  SetShown(mainWindow, false);
  SetShown(levelSelectWindow, false);
  SetShown(weaponShopWindow, true);
  SetShown(boosterShopWindow, false);
  // Besides redrawing the marks, this writes the balance back, so booster deductions still held in
  // memory reach the settings when the weapon shop opens.
  RefreshWeapons();
}

void MainMenuScript::OpenBoosterShopWindow() {
  SetShown(mainWindow, false);
  SetShown(levelSelectWindow, false);
  SetShown(weaponShopWindow, false);
  SetShown(boosterShopWindow, true);
}

void MainMenuScript::CloseNoMoneyPanel() { SetShown(noMoneyPanel, false); }

// Levels.

void MainMenuScript::CheckOpenLevels() {
  // levelButtons[i] starts level i + 2.
  for (std::size_t i = 0; i < levelButtons.size(); ++i)
    levelButtons[i]->interactable =
        IsLevelPlayable(static_cast<int>(i) + 2, engine().settings().GetInt(keys::kCompletedLevels));
}

// The balance is saved before the scene change because the working copy lives in this component.
// The level number is not checked here: levels 2 to 5 are held back only by their buttons being
// unpressable.
void MainMenuScript::OpenLevel(int level) {
  WriteBackMoney();
  selectedLevel = level;
  engine().LoadScene(scenes::kLoading);
}

void MainMenuScript::Open1level() { OpenLevel(1); }
void MainMenuScript::Open2level() { OpenLevel(2); }
void MainMenuScript::Open3level() { OpenLevel(3); }
void MainMenuScript::Open4level() { OpenLevel(4); }
void MainMenuScript::Open5level() { OpenLevel(5); }

// Control type and language.

void MainMenuScript::CheckControl() {
  // One flag drives both buttons with opposite values, so exactly one is marked whatever code is
  // saved.
  const bool swipe = IsSwipeControl(engine().settings().GetInt(keys::kControlType));
  ShowSelected(*swipeButton, swipe);
  ShowSelected(*joystickButton, !swipe);
}

// Saves first and redraws second, because CheckControl reads the code back from the settings
// rather than taking it as an argument.
void MainMenuScript::SetControlType(int code) {
  engine().settings().SetInt(keys::kControlType, code);
  CheckControl();
}

void MainMenuScript::SetJoystickControl() { SetControlType(kJoystickControl); }
void MainMenuScript::SetSwipeControl() { SetControlType(kSwipeControl); }

void MainMenuScript::CheckLanguage() {
  for (std::size_t code = 0; code < languageButtons.size(); ++code) {
    // A button's position in the list is its language code, so the list must keep the order of the
    // codes; with code 3 saved, only the fourth button is marked.
    ShowSelected(*languageButtons[code], engine().settings().GetInt(keys::kLanguage) == static_cast<int>(code));
  }
}

// As with the control type, the marks are redrawn from the stored code, so it has to be saved
// first.
void MainMenuScript::SetLanguage(int code) {
  engine().settings().SetInt(keys::kLanguage, code);
  CheckLanguage();
}

void MainMenuScript::SetEnglish() { SetLanguage(kEnglish); }
void MainMenuScript::SetRussian() { SetLanguage(kRussian); }
void MainMenuScript::SetSpanish() { SetLanguage(kSpanish); }
void MainMenuScript::SetGerman() { SetLanguage(kGerman); }
void MainMenuScript::SetItalian() { SetLanguage(kItalian); }
void MainMenuScript::SetChinese() { SetLanguage(kChinese); }
void MainMenuScript::SetJapan() { SetLanguage(kJapanese); }
void MainMenuScript::SetArabic() { SetLanguage(kArabic); }
void MainMenuScript::SetKorean() { SetLanguage(kKorean); }
void MainMenuScript::SetFrench() { SetLanguage(kFrench); }

// Leaving and store links.

void MainMenuScript::QuitApp() {
  // Booster deductions may exist only in memory at this point, so they are saved before quitting.
  WriteBackMoney();
  engine().Quit();
}

void MainMenuScript::VoteTheApp() {
  engine().app().OpenUrl(engine().config().Get(settings::kGameStorePage));
}
void MainMenuScript::MoreApps() {
  engine().app().OpenUrl(engine().config().Get(settings::kMakerAppsPage));
}

// Weapon shop.

void MainMenuScript::WriteBackMoney() { engine().settings().SetInt(keys::kAllMoney, money); }

// A balance equal to the price is enough: 100 buys an item costing 100 and leaves 0. Nothing is
// deducted here; the caller does that after a true answer.
bool MainMenuScript::CanAfford(int price) {
  if (money >= price) return true;
  SetShown(noMoneyPanel, true);
  return false;
}

// Keep this order. The first call makes the equip button of each owned weapon pressable, and the
// second switches off the equipped one; reversed, the equipped weapon's button would become
// pressable again.
void MainMenuScript::RefreshWeapons() {
  checkCurrentWeapon();
  checkBoughtWeapon();
}

// Buying also equips: the purchase flag and the current weapon type are both saved. The price is
// passed to AddMoney as a negative amount.
void MainMenuScript::BuyWeapon(int code, int price) {
  if (!CanAfford(price)) return;
  SettingsStore& store = engine().settings();
  store.SetInt(kWeaponPurchaseKeys[code], 1);
  // Deducted before RefreshWeapons, whose write-back is what saves the reduced balance.
  money = AddMoney(money, -price);
  store.SetInt(keys::kWeaponType, code);
  RefreshWeapons();
}

void MainMenuScript::BuyAxe() { BuyWeapon(kAxe, kAxePrice); }
void MainMenuScript::BuyMachete() { BuyWeapon(kMachete, kMachetePrice); }
void MainMenuScript::BuyHammer() { BuyWeapon(kHammer, kHammerPrice); }
void MainMenuScript::BuyKatana() { BuyWeapon(kKatana, kKatanaPrice); }

void MainMenuScript::EquipWeapon(int code) {
  SettingsStore& store = engine().settings();
  // The bat needs no purchase, and the short-circuit means its code never indexes the key table.
  // An unbought weapon returns here, leaving the saved choice and the marks as they were.
  if (code != kBat && store.GetInt(kWeaponPurchaseKeys[code]) != 1) return;
  store.SetInt(keys::kWeaponType, code);
  RefreshWeapons();
}

void MainMenuScript::EquipBat() { EquipWeapon(kBat); }
void MainMenuScript::EquipAxe() { EquipWeapon(kAxe); }
void MainMenuScript::EquipMachete() { EquipWeapon(kMachete); }
void MainMenuScript::EquipHammer() { EquipWeapon(kHammer); }
void MainMenuScript::EquipKatana() { EquipWeapon(kKatana); }

void MainMenuScript::checkCurrentWeapon() {
  WriteBackMoney();
  SettingsStore& store = engine().settings();
  struct Owned {
    int code;
    GameObject* notOwnedMark;
    Button* equipButton;
  };
  // Ownership alone decides the buttons in this pass, so the equipped weapon's button is also
  // switched on until checkBoughtWeapon runs. The bat is left out because it has no purchase flag.
  for (const Owned& w : {Owned{kAxe, axeNotOwnedMark, axeEquipButton},
                         Owned{kMachete, macheteNotOwnedMark, macheteEquipButton},
                         Owned{kHammer, hammerNotOwnedMark, hammerEquipButton},
                         Owned{kKatana, katanaNotOwnedMark, katanaEquipButton}}) {
    bool owned = store.GetInt(kWeaponPurchaseKeys[w.code]) != 0;
    SetShown(w.notOwnedMark, !owned);
    w.equipButton->interactable = owned;
  }
}

void MainMenuScript::checkBoughtWeapon() {
  WriteBackMoney();
  SettingsStore& store = engine().settings();
  bool batEquipped = store.GetInt(keys::kWeaponType) == kBat;
  SetShown(batEquippedMark2, batEquipped);
  SetShown(batEquippedMark, batEquipped);
  // The bat's button depends only on whether it is equipped, so it is set both ways here, unlike
  // the others, which this method can only switch off.
  batEquipButton->interactable = !batEquipped;
  struct Equipped {
    int code;
    GameObject* mark;
    GameObject* mark2;
    Button* equipButton;
  };
  for (const Equipped& w :
       {Equipped{kAxe, axeEquippedMark, axeEquippedMark2, axeEquipButton},
        Equipped{kMachete, macheteEquippedMark, macheteEquippedMark2, macheteEquipButton},
        Equipped{kHammer, hammerEquippedMark, hammerEquippedMark2, hammerEquipButton},
        Equipped{kKatana, katanaEquippedMark, katanaEquippedMark2, katanaEquipButton}}) {
    // With the axe and machete owned and the machete equipped, both buttons arrive here pressable;
    // the machete's is switched off and the axe's stays on, ready for a swap.
    bool equipped = store.GetInt(keys::kWeaponType) == w.code;
    SetShown(w.mark2, equipped);
    SetShown(w.mark, equipped);
    // A weapon not equipped keeps the pressability its ownership gave it.
    if (equipped) w.equipButton->interactable = false;
  }
}

// Booster shop.

void MainMenuScript::BuyBooster(std::string_view key, int price, float factor) {
  // Returning here leaves both the saved maximum and the balance untouched when the money falls
  // short.
  if (!CanAfford(price)) return;
  SettingsStore& store = engine().settings();
  // The factor applies to the current saved maximum, so boosters compound: starting from 100, two
  // purchases at 1.25 give 125 and then 156.25, not 150.
  float value = store.GetFloat(key);
  // Times 2 is exact in floating point, so the largest booster gives the same bits as the value
  // added to itself.
  store.SetFloat(key, value * factor);
  // The deduction stays in memory until the next write-back of the balance.
  money = AddMoney(money, -price);
}

// Health and stamina boosters share the same factors and differ only in the key they scale and the
// price they charge.
void MainMenuScript::BuyHPBooster25() {
  BuyBooster(keys::kMaxPlayerHP, kHPBooster25Price, kBooster25Factor);
}
void MainMenuScript::BuyHPBooster50() {
  BuyBooster(keys::kMaxPlayerHP, kHPBooster50Price, kBooster50Factor);
}
void MainMenuScript::BuyHPBooster100() {
  BuyBooster(keys::kMaxPlayerHP, kHPBooster100Price, kBooster100Factor);
}
void MainMenuScript::BuyStaminaBooster25() {
  BuyBooster(keys::kMaxPlayerStamina, kStaminaBooster25Price, kBooster25Factor);
}
void MainMenuScript::BuyStaminaBooster50() {
  BuyBooster(keys::kMaxPlayerStamina, kStaminaBooster50Price, kBooster50Factor);
}
void MainMenuScript::BuyStaminaBooster100() {
  BuyBooster(keys::kMaxPlayerStamina, kStaminaBooster100Price, kBooster100Factor);
}

// Rewarded video.

void MainMenuScript::WatchCommercial() { m_rewardedVideo.ShowRewardAd(); }

// Reached through the callback given to m_rewardedVideo. The reward goes onto the working balance,
// so pending booster deductions are saved with it: 1000 stored and 300 spent in memory leaves 700,
// and 950 is written.
void MainMenuScript::Grant() {
  money = AddMoney(money, kVideoReward);
  WriteBackMoney();
}

}  // namespace rb
