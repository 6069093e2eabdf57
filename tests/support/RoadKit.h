#pragma once

#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb::test {

/// Gives the kit the road leaves a player with before its last levels: every weapon up to the
/// hammer bought, and the hammer equipped.
inline void SeedHammerKit(SettingsStore& store) {
  for (auto key : {keys::kAxeBought, keys::kMacheteBought, keys::kHammerBought})
    store.SetInt(key, 1);
  store.SetInt(keys::kWeaponType, kHammer);
}

}  // namespace rb::test
