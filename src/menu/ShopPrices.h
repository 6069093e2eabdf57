#pragma once

#include <array>

namespace rb::shop {

// The shop's prices live here once: the menu charges them and the autoplay bot plans with them.

/// Weapon prices by weapon code (0 is the bat everyone owns).
inline constexpr std::array<int, 5> kWeaponPrices{0, 1000, 2000, 3000, 5000};

/// Booster prices by shop row: health 25/50/100 %, then stamina 25/50/100 %.
inline constexpr std::array<int, 6> kBoosterPrices{1000, 1800, 2500, 800, 1200, 2000};

}  // namespace rb::shop
