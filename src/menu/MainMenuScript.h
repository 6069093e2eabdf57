#pragma once

#include <string>
#include <vector>

#include "ads/RewardedVideoFlow.h"
#include "platform/core/Component.h"

namespace rb {

class Button;
class Slider;
class Text;
class Toggle;

/// The main menu's single driver, on the menu scene: first-run initialisation of the saved
/// settings, the working money balance, the menu's windows, level unlocking and start, music,
/// mute, control type and language, the weapon and booster shop, the store links, quitting and
/// the menu's own rewarded video (250 money per watched video).
class MainMenuScript : public Component {
 public:
  /// Level number (1 to 5) chosen by the last level button; read by the loading screen.
  static int selectedLevel;
  /// Placement of the menu's rewarded video.
  static std::string rewardedPlacementId;
  static constexpr const char* kRewardedPlacement = "rewardedVideo2_Android";
  /// Money a watched menu video adds to the balance.
  static constexpr int kVideoReward = 250;

  /// Unit network ad unit of the menu's video; taken from the setting "menuRewardedAdUnitId"
  /// when the scene leaves it empty.
  std::string rewardedAdUnitId;
  /// Consecutive failed loads of the menu's placement.
  int rewardedLoadAttempts = 0;
  GameObject* settingsHiddenObject = nullptr;
  Button* joystickButton = nullptr;
  Button* swipeButton = nullptr;
  /// One per language code, in code order 0 to 9.
  std::vector<Button*> languageButtons;
  Slider* musicSlider = nullptr;
  Toggle* muteToggle = nullptr;
  GameObject* settingsWindow = nullptr;
  Text* moneyText = nullptr;
  /// Working copy of "AllMoney", written back by the weapon refreshes, the level buttons,
  /// quitting and a video grant; booster purchases change only this copy.
  int money = 0;
  /// Buttons of levels 2, 3, 4 and 5, in that order (level 1 is always playable).
  std::vector<Button*> levelButtons;
  GameObject* axeNotOwnedMark = nullptr;
  GameObject* macheteNotOwnedMark = nullptr;
  GameObject* hammerNotOwnedMark = nullptr;
  GameObject* katanaNotOwnedMark = nullptr;
  Button* batEquipButton = nullptr;
  Button* axeEquipButton = nullptr;
  Button* macheteEquipButton = nullptr;
  Button* hammerEquipButton = nullptr;
  Button* katanaEquipButton = nullptr;
  GameObject* batEquippedMark = nullptr;
  GameObject* axeEquippedMark = nullptr;
  GameObject* macheteEquippedMark = nullptr;
  GameObject* hammerEquippedMark = nullptr;
  GameObject* katanaEquippedMark = nullptr;
  GameObject* mainWindow = nullptr;
  GameObject* levelSelectWindow = nullptr;
  GameObject* weaponShopWindow = nullptr;
  GameObject* boosterShopWindow = nullptr;
  GameObject* noMoneyPanel = nullptr;
  GameObject* batEquippedMark2 = nullptr;
  GameObject* axeEquippedMark2 = nullptr;
  GameObject* macheteEquippedMark2 = nullptr;
  GameObject* hammerEquippedMark2 = nullptr;
  GameObject* katanaEquippedMark2 = nullptr;

  void Describe(Fields& f) override;
  /// The start sequence: first-run values, video loads, marks, audio, windows, shop displays.
  void Start() override;
  /// Shows the balance and applies the music slider and the mute toggle.
  void Update() override;

  // Windows.
  void OpenSettings();
  void CloseSettings();
  void OpenMainMenu();
  void OpenLevelSelectWindow();
  void OpenWeaponShopWindow();
  void OpenBoosterShopWindow();
  void CloseNoMoneyPanel();

  // Levels.
  /// Makes the buttons of levels 2 to 5 pressable by "CompletedLevels".
  void CheckOpenLevels();
  void Open1level();
  void Open2level();
  void Open3level();
  void Open4level();
  void Open5level();

  // Control type and language.
  void SetJoystickControl();
  void SetSwipeControl();
  /// Marks the saved control type's button.
  void CheckControl();
  void SetEnglish();
  void SetRussian();
  void SetSpanish();
  void SetGerman();
  void SetItalian();
  void SetChinese();
  void SetJapan();
  void SetArabic();
  void SetKorean();
  void SetFrench();
  /// Marks the saved language's button; none for a code outside 0 to 9.
  void CheckLanguage();

  // Leaving and store links.
  void QuitApp();
  void VoteTheApp();
  void MoreApps();

  // Weapon shop.
  void BuyAxe();
  void BuyMachete();
  void BuyHammer();
  void BuyKatana();
  void EquipBat();
  void EquipAxe();
  void EquipMachete();
  void EquipHammer();
  void EquipKatana();
  /// Writes the balance back, then shows which weapons are owned; run before checkBoughtWeapon.
  void checkCurrentWeapon();
  /// Writes the balance back, then marks the equipped weapon.
  void checkBoughtWeapon();

  // Booster shop.
  void BuyHPBooster25();
  void BuyHPBooster50();
  void BuyHPBooster100();
  void BuyStaminaBooster25();
  void BuyStaminaBooster50();
  void BuyStaminaBooster100();

  // Rewarded video.
  /// The video button.
  void WatchCommercial();
  /// A watched video's reward: 250 added to the balance and written back at once.
  void Grant();
  RewardedVideoFlow& rewardedVideo() { return m_rewardedVideo; }

 private:
  void OpenLevel(int level);
  void SetLanguage(int code);
  void SetControlType(int code);
  void BuyWeapon(int code, int price);
  void EquipWeapon(int code);
  void BuyBooster(std::string_view key, int price, float factor);
  /// Shows the no-money panel and answers false when `price` exceeds the balance.
  bool CanAfford(int price);
  void WriteBackMoney();
  void RefreshWeapons();

  RewardedVideoFlow m_rewardedVideo{*this, rewardedPlacementId, rewardedAdUnitId,
                                    rewardedLoadAttempts, [this] { Grant(); }};
};

}  // namespace rb
