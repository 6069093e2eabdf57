/*
 * Fills a fresh settings store with starting values and applies the music volume at once, so that
 * sound matches the store.
 */
#include "state/FirstRun.h"

#include "platform/audio/Audio.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb {

bool InitialiseFirstRun(SettingsStore& store, Audio& audio) {
  // Writing kFreshFirst below makes later calls stop here, which keeps the player's changed
  // settings.
  if (store.GetInt(keys::kFirst) != 0) return false;
  store.SetInt(keys::kLanguage, kFreshLanguage);
  store.SetInt(keys::kFirst, kFreshFirst);
  store.SetFloat(keys::kMusic, kFreshMusic);
  audio.SetListenerVolume(kFreshMusic);
  store.SetInt(keys::kMute, kFreshMute);
  store.SetFloat(keys::kSensitivity, kFreshSensitivity);
  store.SetFloat(keys::kMaxPlayerHP, kFreshMaxHP);
  store.SetFloat(keys::kMaxPlayerStamina, kFreshMaxStamina);
  return true;
}

}  // namespace rb
