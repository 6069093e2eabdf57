#pragma once

#include <string>

#include "ads/RewardedVideoFlow.h"
#include "platform/core/Component.h"

namespace rb {

class Button;
class Slider;
class Text;
class Toggle;
class ThirdPersonCharacter;
class ThirdPersonUserControl;

/// The hub of a level, on the object named "Canvas": the heads-up display, the counters of
/// enemies alive and captives held that decide victory, the chest and heal windows, victory
/// and defeat, the pause window and the on-screen control schemes.
class ScoresControl : public Component {
 public:
  /// Written only by the control-scheme switch; the free-look camera turns only while true.
  static bool controlsReady;
  /// Placement of the in-level rewarded video.
  static std::string rewardedPlacementId;
  static constexpr const char* kRewardedPlacement = "rewardedVideo_Android";

  std::string rewardedAdUnitId;
  int rewardKind = 0;
  int rewardedLoadAttempts = 0;
  GameObject* donutButton = nullptr;
  Text* donutCountText = nullptr;
  ThirdPersonUserControl* userControl = nullptr;
  Slider* hpSlider = nullptr;
  Slider* staminaSlider = nullptr;
  Button* joystickButton = nullptr;
  Button* swipeButton = nullptr;
  Toggle* muteToggle = nullptr;
  Slider* sensitivitySlider = nullptr;
  Slider* musicSlider = nullptr;
  GameObject* healWindow = nullptr;
  GameObject* chestWindow = nullptr;
  GameObject* doubleRewardButton = nullptr;
  GameObject* swipeControls = nullptr;
  GameObject* joystickControls = nullptr;
  int levelNumber = 1;
  GameObject* levelIntro = nullptr;
  GameObject* victoryWindow = nullptr;
  GameObject* pauseWindow = nullptr;
  GameObject* defeatWindow = nullptr;
  Text* victoryMoneyText = nullptr;
  int enemiesNumber = 0;
  int girlsNumber = 0;
  Text* girlsNumberText = nullptr;
  Text* moneyText = nullptr;
  ThirdPersonCharacter* player = nullptr;
  GameObject* defeatOverlay = nullptr;

  void Describe(Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Heads-up display and counters.
  void UpdatePlayerHP();
  void UpdateMoney();
  void EatDonut();
  void checkEnemiesNumber();
  void checkGirlsNumber();
  void StartDefeatCor();
  /// A new defeat routine, not yet started.
  Routine Defeat();
  void OpenChestWindow();
  void CloseChestWindow();
  void OpenHealWindow();
  void CloseHealWindow();
  void RunButtonDown();
  void RunButtonUp();
  void GoToMenu();
  void RateTheApp();

  // Adverts and rewarded videos.
  /// The periodic interstitial.
  void Show();
  void WatchHealRewardVideo();
  void WatchСhestRewardVideo();  // the sixth letter is the Cyrillic Es (U+0421)
  void WatchDoubleRewardVideo();
  /// A watched video's reward, by `rewardKind`: 0 heal, 1 chest money, else double reward.
  void Grant();
  RewardedVideoFlow& rewardedVideo() { return m_rewardedVideo; }

  // Pause window and level settings.
  void Pause();
  void ContinueGame();
  void PauseGoToMenu();
  void SetJoystickControl();
  void SetSwipeControl();
  void ChangeControlMethod();
  void CheckControl();
  void SetSensitAndVolumeOptions();
  void CheckStartSettings();

  /// True while a victory routine is under way (one per level).
  bool VictoryRunning() const { return m_victoryRunning; }

 private:
  Routine Victory();
  void StartVictory();
  void SetControlType(int code);

  bool m_victoryRunning = false;
  RewardedVideoFlow m_rewardedVideo{*this, rewardedPlacementId, rewardedAdUnitId,
                                    rewardedLoadAttempts, [this] { Grant(); }};
};

}  // namespace rb
