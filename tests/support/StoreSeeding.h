#pragma once

#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb::test {

/// Writes the first-run values the menu writes on its first start, so that a test begins
/// where a player who has opened the menu once would: a level reads its maxima and settings
/// from them, and the menu leaves them alone.
inline void SeedFirstRun(SettingsStore& store) {
  store.SetInt(keys::kLanguage, kFreshLanguage);
  store.SetInt(keys::kFirst, kFreshFirst);
  store.SetFloat(keys::kMusic, kFreshMusic);
  store.SetInt(keys::kMute, kFreshMute);
  store.SetFloat(keys::kSensitivity, kFreshSensitivity);
  store.SetFloat(keys::kMaxPlayerHP, kFreshMaxHP);
  store.SetFloat(keys::kMaxPlayerStamina, kFreshMaxStamina);
}

}  // namespace rb::test
