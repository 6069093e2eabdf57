/*
 * Runs a level's screen: bars, counters, windows, settings, adverts, and the end of the level.
 * Awake finds the player and prepares the widgets, and Start then sets the timers and applies the
 * saved settings. Other components change the public counts or the player's values and call the
 * matching check or update method. Victory and defeat run as routines that wait, show a window and
 * load the menu. Rewarded videos go through rewardKind, which Grant reads to choose what to give.
 */
#include "level/ScoresControl.h"

#include <string>

#include "ads/ADSControl.h"
#include "level/ChestScript.h"
#include "level/HealPlaceScript.h"
#include "level/LevelLookup.h"
#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "platform/app/AppServices.h"
#include "platform/app/Config.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/SelectionMark.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/GameNames.h"
#include "state/Money.h"
#include "state/SavedKeys.h"

namespace rb {

// Static, so FreeLookCam can read it without finding the hub; the camera does not turn while it is
// false.
bool ScoresControl::controlsReady = false;
std::string ScoresControl::rewardedPlacementId = ScoresControl::kRewardedPlacement;

namespace {
// The second wait starts when the first ends, so the menu comes 7 + 20 = 27 seconds after victory
// starts, and 7 + 15 = 22 after defeat.
constexpr double kVictoryWindowDelay = 7;
constexpr double kVictoryToMenu = 20;
constexpr double kDefeatWindowDelay = 7;
constexpr double kDefeatToMenu = 15;
constexpr double kIntroSeconds = 5;
constexpr float kMaxSensitivity = 5;
// Adverts come due at 90 seconds, then at 390, 690 and so on.
constexpr double kFirstInterstitial = 90;
constexpr double kInterstitialPeriod = 300;
constexpr int kChestAmounts[] = {200, 250, 300, 400};
}  // namespace

void ScoresControl::Describe(Fields& f) {
  f.Value("rewardedAdUnitId", rewardedAdUnitId);
  f.Ref("donutButton", donutButton);
  f.Ref("donutCountText", donutCountText);
  f.Ref("hpSlider", hpSlider);
  f.Ref("staminaSlider", staminaSlider);
  f.Ref("joystickButton", joystickButton);
  f.Ref("swipeButton", swipeButton);
  f.Ref("muteToggle", muteToggle);
  f.Ref("sensitivitySlider", sensitivitySlider);
  f.Ref("musicSlider", musicSlider);
  f.Ref("healWindow", healWindow);
  f.Ref("chestWindow", chestWindow);
  f.Ref("doubleRewardButton", doubleRewardButton);
  f.Ref("swipeControls", swipeControls);
  f.Ref("joystickControls", joystickControls);
  f.Value("levelNumber", levelNumber);
  f.Ref("levelIntro", levelIntro);
  f.Ref("victoryWindow", victoryWindow);
  f.Ref("pauseWindow", pauseWindow);
  f.Ref("defeatWindow", defeatWindow);
  f.Ref("victoryMoneyText", victoryMoneyText);
  f.Value("enemiesNumber", enemiesNumber);
  f.Value("girlsNumber", girlsNumber);
  f.Ref("girlsNumberText", girlsNumberText);
  f.Ref("moneyText", moneyText);
  f.Ref("defeatOverlay", defeatOverlay);

  // Handlers are bound by these strings, so a renamed method can keep its old string and existing
  // bindings stay valid.
  f.Handler("EatDonut", &ScoresControl::EatDonut);
  f.Handler("RunButtonDown", &ScoresControl::RunButtonDown);
  f.Handler("RunButtonUp", &ScoresControl::RunButtonUp);
  f.Handler("GoToMenu", &ScoresControl::GoToMenu);
  f.Handler("RateTheApp", &ScoresControl::RateTheApp);
  f.Handler("OpenChestWindow", &ScoresControl::OpenChestWindow);
  f.Handler("CloseChestWindow", &ScoresControl::CloseChestWindow);
  f.Handler("OpenHealWindow", &ScoresControl::OpenHealWindow);
  f.Handler("CloseHealWindow", &ScoresControl::CloseHealWindow);
  f.Handler("Pause", &ScoresControl::Pause);
  f.Handler("ContinueGame", &ScoresControl::ContinueGame);
  f.Handler("PauseGoToMenu", &ScoresControl::PauseGoToMenu);
  f.Handler("SetJoystickControl", &ScoresControl::SetJoystickControl);
  f.Handler("SetSwipeControl", &ScoresControl::SetSwipeControl);
  f.Handler("Show", &ScoresControl::Show);
  f.Handler("WatchHealRewardVideo", &ScoresControl::WatchHealRewardVideo);
  // The letter after "Watch" is a Cyrillic С, in the string and the method name alike; the same
  // word typed with a Latin C does not match.
  f.Handler("WatchСhestRewardVideo", &ScoresControl::WatchСhestRewardVideo);
  f.Handler("WatchDoubleRewardVideo", &ScoresControl::WatchDoubleRewardVideo);
}

void ScoresControl::Awake() {
  ADSControl::HideBannerIfRunning();
  // An id set in the scene wins; the configuration only fills an empty one.
  if (rewardedAdUnitId.empty())
    rewardedAdUnitId = engine().config().Get(settings::kLevelRewardedAdUnitId);
  m_rewardedVideo.LoadPlacementRewardedAd();
  m_rewardedVideo.LoadRewardedAd();
  SetShown(donutButton, false);
  // Both bars run from fractions of the player's maximum, so 50 of 200 shows as 0.25.
  staminaSlider->SetMaxValue(1);
  hpSlider->SetMaxValue(1);
  SetShown(healWindow, false);
  SetShown(chestWindow, false);
  SetShown(defeatOverlay, false);
  ChangeControlMethod();
  player = FindLevelPlayer(scene());
  if (player) {
    userControl = player->gameObject().GetComponent<ThirdPersonUserControl>();
  } else {
    // The hub cannot refuse its scene at load, since a level built in code may add the player
    // after it; it says so here and leaves every player step out.
    engine().log().Error(MissingLevelLinks(*this, false, true));
  }
  // Has to follow the player lookup, since it does nothing while player is null.
  UpdateMoney();
}

void ScoresControl::Start() {
  SetShown(victoryWindow, false);
  SetShown(pauseWindow, false);
  SetShown(defeatWindow, false);
  Destroy(levelIntro, kIntroSeconds);
  InvokeRepeating(kFirstInterstitial, kInterstitialPeriod, [this] { Show(); });
  // Uses userControl, which Awake has already looked up.
  CheckStartSettings();
}

// Stamina is polled every frame, while the HP bar moves only when UpdatePlayerHP is called; code
// that changes m_HP must call it.
void ScoresControl::Update() {
  if (player) staminaSlider->SetValue(player->m_Stamina / player->m_MaxStamina);
}

void ScoresControl::UpdatePlayerHP() {
  if (player) hpSlider->SetValue(player->m_HP / player->m_MaxHP);
}

void ScoresControl::UpdateMoney() {
  if (player) moneyText->SetText(std::to_string(player->m_LevelMoney));
}

void ScoresControl::EatDonut() {
  if (!player || player->m_Donuts < 1) return;
  player->PlayEatSound();
  player->m_Donuts -= 1;
  // One donut restores a third of the maximum: with a maximum of 90, that is 30.
  player->m_Stamina += player->m_MaxStamina / 3;
  donutCountText->SetText(std::to_string(player->m_Donuts));
  if (player->m_Donuts <= 0) SetShown(donutButton, false);
}

// Either count reaching zero wins the level by itself; the other count is not consulted.
void ScoresControl::checkEnemiesNumber() {
  if (enemiesNumber <= 0)
    StartVictory();
  else
    SetShown(victoryWindow, false);
}

// Call this only after the count is up to date. SantaGirlScript adds itself before calling from
// Awake, so the first captive shows 1 instead of starting a victory with 0.
void ScoresControl::checkGirlsNumber() {
  girlsNumberText->SetText(std::to_string(girlsNumber));
  if (girlsNumber <= 0)
    StartVictory();
  else
    SetShown(victoryWindow, false);
}

void ScoresControl::StartVictory() {
  // A level is won once: a second check reaching zero while the victory routine runs (the
  // last enemy was also the last captive's last guard) must not credit the money twice.
  if (m_victoryRunning) return;
  m_victoryRunning = true;
  StartRoutine(Victory());
}

Routine ScoresControl::Victory() {
  co_await Seconds(kVictoryWindowDelay);
  SetShown(victoryWindow, true);
  // Read after the wait, so money picked up during those 7 seconds still counts.
  const int levelMoney = player ? player->m_LevelMoney : 0;
  victoryMoneyText->SetText(std::to_string(levelMoney) + "$");
  SettingsStore& store = engine().settings();
  // Saved before the second wait, so the money and progress are already stored if the player
  // leaves while the window is open.
  store.SetInt(keys::kAllMoney, AddMoney(store.GetInt(keys::kAllMoney), levelMoney));
  // Progress only goes up: with 3 levels completed, winning level 2 again leaves 3.
  if (store.GetInt(keys::kCompletedLevels) < levelNumber) store.SetInt(keys::kCompletedLevels, levelNumber);
  co_await Seconds(kVictoryToMenu);
  if (ADSControl::instance && !ADSControl::adsSwitchedOff) ADSControl::instance->ShowRewardedVideo();
  engine().LoadScene(scenes::kMenu);
}

void ScoresControl::StartDefeatCor() { StartRoutine(Defeat()); }

Routine ScoresControl::Defeat() {
  SetShown(defeatOverlay, true);
  co_await Seconds(kDefeatWindowDelay);
  SetShown(defeatWindow, true);
  co_await Seconds(kDefeatToMenu);
  // The time scale belongs to the engine, not to this scene, so it is put back to normal before
  // the menu loads.
  engine().time().SetTimeScale(1);
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  engine().LoadScene(scenes::kMenu);
}

void ScoresControl::OpenChestWindow() { SetShown(chestWindow, true); }
void ScoresControl::CloseChestWindow() { SetShown(chestWindow, false); }
void ScoresControl::OpenHealWindow() { SetShown(healWindow, true); }
void ScoresControl::CloseHealWindow() { SetShown(healWindow, false); }
void ScoresControl::RunButtonDown() {
  if (player) player->m_Running = true;
}
void ScoresControl::RunButtonUp() {
  if (player) player->m_Running = false;
}

void ScoresControl::GoToMenu() {
  engine().time().SetTimeScale(1);
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  // Brings back the banner that Awake hid for the level.
  ADSControl::ShowBannerIfRunning();
  engine().LoadScene(scenes::kMenu);
}

void ScoresControl::RateTheApp() {
  engine().app().OpenUrl(engine().config().Get(settings::kGameStorePage));
}

// Adverts and rewarded videos.

void ScoresControl::Show() { ADSControl::ShowSimpleAdUnlessSwitchedOff(); }

void ScoresControl::WatchHealRewardVideo() {
  // Set before the video is shown, because Grant knows the reward only by this number: 0 heals, 1
  // pays a chest amount, and anything else doubles the level money.
  rewardKind = 0;
  m_rewardedVideo.ShowRewardAd();
  if (HealPlaceScript* place = player ? player->m_CurrentHealPlace : nullptr) {
    // The place is removed here, not in Grant, so it can offer its video only once.
    Destroy(&place->gameObject());
    // Cleared along with the object so that the player keeps no pointer to a destroyed place.
    player->m_CurrentHealPlace = nullptr;
    CloseHealWindow();
  }
}

void ScoresControl::WatchСhestRewardVideo() {
  rewardKind = 1;
  m_rewardedVideo.ShowRewardAd();
  if (ChestScript* chest = player ? player->m_CurrentChest : nullptr) {
    // Same order as for a heal place: destroy the chest, drop the player's pointer to it, then
    // close the window.
    Destroy(&chest->gameObject());
    player->m_CurrentChest = nullptr;
    CloseChestWindow();
  }
}

void ScoresControl::WatchDoubleRewardVideo() {
  rewardKind = 2;
  m_rewardedVideo.ShowRewardAd();
}

void ScoresControl::Grant() {
  if (!player) return;  // every reward goes to the player or the level money it carries
  if (rewardKind == 0) {
    player->m_HP = player->m_MaxHP;
    UpdatePlayerHP();
  } else if (rewardKind == 1) {
    // The 4 matches the length of kChestAmounts; change both together.
    const int amount = kChestAmounts[engine().random().Range(0, 4)];
    player->m_LevelMoney = AddMoney(player->m_LevelMoney, amount);
    UpdateMoney();
  } else {
    // Victory has already saved the level money once, so only one more share is added below. With
    // 120 earned, the window shows 240 and the saved total grows by another 120.
    const int doubled = AddMoney(player->m_LevelMoney, player->m_LevelMoney);
    victoryMoneyText->SetText(std::to_string(doubled) + "$");
    // Hidden so that the doubling cannot be asked for again from this button.
    SetShown(doubleRewardButton, false);
    SettingsStore& store = engine().settings();
    store.SetInt(keys::kAllMoney, AddMoney(store.GetInt(keys::kAllMoney), player->m_LevelMoney));
  }
}

// Pause window and level settings.

void ScoresControl::CheckStartSettings() {
  SettingsStore& store = engine().settings();
  sensitivitySlider->SetMaxValue(kMaxSensitivity);
  musicSlider->SetMaxValue(1);
  sensitivitySlider->SetValue(store.GetFloat(keys::kSensitivity));
  if (userControl) userControl->UpdateSensitivity();
  // Muting only sets the listener volume to 0; the saved music level is left alone.
  if (IsMuted(store.GetInt(keys::kMute))) {
    muteToggle->SetIsOn(true);
    engine().audio().SetListenerVolume(0);
  } else {
    muteToggle->SetIsOn(false);
    engine().audio().SetListenerVolume(store.GetFloat(keys::kMusic));
  }
}

// Refills the sliders from the saved settings, since ContinueGame and PauseGoToMenu write the
// slider values back. The zero time scale also stops FreeLookCam from turning.
void ScoresControl::Pause() {
  SetShown(pauseWindow, true);
  CheckControl();
  musicSlider->SetValue(engine().settings().GetFloat(keys::kMusic));
  sensitivitySlider->SetValue(engine().settings().GetFloat(keys::kSensitivity));
  engine().time().SetTimeScale(0);
}

void ScoresControl::ContinueGame() {
  // Slider changes are saved and applied only here or in PauseGoToMenu, not while the sliders are
  // being dragged.
  SetSensitAndVolumeOptions();
  SetShown(pauseWindow, false);
  engine().time().SetTimeScale(1);
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
}

void ScoresControl::PauseGoToMenu() {
  SetSensitAndVolumeOptions();
  engine().time().SetTimeScale(1);
  ADSControl::ShowSimpleAdUnlessSwitchedOff();
  engine().LoadScene(scenes::kMenu);
}

void ScoresControl::SetSensitAndVolumeOptions() {
  SettingsStore& store = engine().settings();
  store.SetFloat(keys::kSensitivity, sensitivitySlider->value());
  // Comes after the new sensitivity is stored, as in CheckStartSettings, where the setting also
  // exists before this call.
  if (userControl) userControl->UpdateSensitivity();
  // While muted, the music slider is not saved, so the store keeps the last level chosen with
  // sound on.
  if (muteToggle->isOn()) {
    store.SetInt(keys::kMute, 1);
    engine().audio().SetListenerVolume(0);
  } else {
    store.SetInt(keys::kMute, 0);
    store.SetFloat(keys::kMusic, musicSlider->value());
    engine().audio().SetListenerVolume(store.GetFloat(keys::kMusic));
  }
}

// Hides both control sets before showing one, so exactly one is left visible. controlsReady is
// false during the swap and true again at the end.
void ScoresControl::ChangeControlMethod() {
  controlsReady = false;
  SetShown(swipeControls, false);
  SetShown(joystickControls, false);
  if (IsSwipeControl(engine().settings().GetInt(keys::kControlType)))
    SetShown(swipeControls, true);
  else
    SetShown(joystickControls, true);
  controlsReady = true;
}

void ScoresControl::CheckControl() {
  const bool swipe = IsSwipeControl(engine().settings().GetInt(keys::kControlType));
  ShowSelected(*swipeButton, swipe);
  ShowSelected(*joystickButton, !swipe);
}

void ScoresControl::SetControlType(int code) {
  // Stored first, because both calls below read the control type back from the settings: one marks
  // the chosen button, the other swaps the controls on screen.
  engine().settings().SetInt(keys::kControlType, code);
  CheckControl();
  ChangeControlMethod();
}

void ScoresControl::SetJoystickControl() { SetControlType(kJoystickControl); }
void ScoresControl::SetSwipeControl() { SetControlType(kSwipeControl); }

}  // namespace rb
