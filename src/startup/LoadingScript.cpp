/*
 * Runs the loading screen from Awake, which sets up sound, hint and bar and then starts a routine
 * that drives the rest. The bar's own fill amount is the progress state: the routine reads it back
 * to decide when to ask for the advert and when to load the level.
 */
#include "startup/LoadingScript.h"

#include <string>

#include "ads/ADSControl.h"
#include "menu/MainMenuScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

void LoadingScript::Describe(Fields& f) {
  f.Value("hintIndex", hintIndex);
  f.Value("interstitialShown", interstitialShown);
  f.Ref("loadingBar", loadingBar);
  f.RefList("hints", hints);
  f.Handler("ShowHint", &LoadingScript::ShowHint);
}

void LoadingScript::Awake() {
  ADSControl::ShowBannerIfRunning();
  const SettingsStore& store = engine().settings();
  engine().audio().SetListenerVolume(IsMuted(store.GetInt(keys::kMute)) ? 0.0f
                                                                    : store.GetFloat(keys::kMusic));
  ShowHint();
  // Must come before the routine starts: a bar already at 0.99 or more would skip the loop and
  // load the level at once.
  loadingBar->SetFillAmount(0);
  StartRoutine(FillLoadingBar());
}

void LoadingScript::ShowHint() {
  for (GameObject* hint : hints) hint->SetActive(false);
  hintIndex = engine().random().Range(0, static_cast<int>(hints.size()));
  if (hintIndex < static_cast<int>(hints.size())) hints[hintIndex]->SetActive(true);
}

Routine LoadingScript::FillLoadingBar() {
  // At least five steps of at least 0.9 seconds each, so the screen stays for 4.5 seconds or
  // longer.
  while (loadingBar->fillAmount() < kFullFill) {
    co_await Seconds(engine().random().Range(kMinStepWait, kMaxStepWait));
    loadingBar->SetFillAmount(loadingBar->fillAmount() +
                              engine().random().Range(kMinStepFill, kMaxStepFill));
    if (!interstitialShown && loadingBar->fillAmount() >= kInterstitialFill) ShowInterstitialOnce();
  }
  ADSControl::HideBannerIfRunning();
  engine().LoadScene(scenes::LevelScene(MainMenuScript::selectedLevel));
}

void LoadingScript::ShowInterstitialOnce() {
  // While the remote switch is off the flag stays false, so every later step asks again and
  // is refused again.
  if (ADSControl::adsSwitchedOff) return;
  // Set even when there is no ADSControl instance, so the visit's single request is then used up.
  interstitialShown = true;
  if (ADSControl::instance) ADSControl::instance->ShowSimpleAd();
}

}  // namespace rb
