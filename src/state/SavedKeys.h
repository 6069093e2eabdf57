#pragma once

#include <array>
#include <string_view>

// The game's saved keys, the codes stored under them and the values a fresh installation gets.
// Every component that reads or writes the settings store takes its names and codes from here.
// A key never written reads 0, so each code below is chosen so that 0 is the right first-run state.

namespace rb {

namespace keys {
/// int: 0 until the menu has written the first-run values, then 1.
inline constexpr std::string_view kFirst = "First";
/// int: a Language code.
inline constexpr std::string_view kLanguage = "Language";
/// float: listener volume, 0 to 1.
inline constexpr std::string_view kMusic = "Music";
/// int: muted only when 1 (see IsMuted).
inline constexpr std::string_view kMute = "Mute";
/// float: camera turn sensitivity, 0 to 5.
inline constexpr std::string_view kSensitivity = "Sensitivity";
/// float: the player's maximum health; raised by boosters, never reset.
inline constexpr std::string_view kMaxPlayerHP = "MaxPlayerHP";
/// float: the player's maximum stamina; raised by boosters, never reset.
inline constexpr std::string_view kMaxPlayerStamina = "MaxPlayerStamina";
/// int: money balance, never negative.
inline constexpr std::string_view kAllMoney = "AllMoney";
/// int: highest level number won, 0 to kLevelCount; never decreases.
inline constexpr std::string_view kCompletedLevels = "CompletedLevels";
/// int: a ControlType code; read through IsSwipeControl.
inline constexpr std::string_view kControlType = "ControlType";
/// int: the equipped weapon's WeaponType code.
inline constexpr std::string_view kWeaponType = "WeaponType";
/// int: 1 once bought.
inline constexpr std::string_view kAxeBought = "AxeBought";
/// int: 1 once bought.
inline constexpr std::string_view kMacheteBought = "MacheteBought";
/// int: 1 once bought.
inline constexpr std::string_view kHammerBought = "HammerBought";
/// int: 1 once bought.
inline constexpr std::string_view kKatanaBought = "KatanaBought";
/// int: non-zero suppresses adverts. Nothing in the game writes it.
inline constexpr std::string_view kAdsRemoved = "AdsRemoved";
}  // namespace keys

/// Codes stored under "WeaponType".
enum WeaponType : int { kBat = 0, kAxe = 1, kMachete = 2, kHammer = 3, kKatana = 4 };
inline constexpr int kWeaponTypeCount = 5;

/// Purchase-flag key of each weapon code; empty for the bat, which is always owned.
inline constexpr std::array<std::string_view, kWeaponTypeCount> kWeaponPurchaseKeys = {
    std::string_view{}, keys::kAxeBought, keys::kMacheteBought, keys::kHammerBought,
    keys::kKatanaBought};

/// Codes stored under "ControlType".
enum ControlType : int { kSwipeControl = 0, kJoystickControl = 1 };

/// Whether a stored control code selects swipe control; every non-zero code means joystick.
constexpr bool IsSwipeControl(int code) { return code == kSwipeControl; }

/// Codes stored under "Language", in this fixed (not alphabetical) order.
enum Language : int {
  kEnglish = 0,
  kRussian = 1,
  kSpanish = 2,
  kGerman = 3,
  kItalian = 4,
  kChinese = 5,
  kJapanese = 6,
  kArabic = 7,
  kKorean = 8,
  kFrench = 9,
};
inline constexpr int kLanguageCount = 10;

/// Levels are numbered 1 to kLevelCount.
inline constexpr int kLevelCount = 5;

/// Level 1 is always playable; level n + 1 once `completedLevels` ("CompletedLevels") is at least
/// n. Numbers outside 1 to kLevelCount are never playable.
constexpr bool IsLevelPlayable(int level, int completedLevels) {
  return level >= 1 && level <= kLevelCount && completedLevels >= level - 1;
}

/// Whether a stored "Mute" value mutes: only exactly 1 does.
constexpr bool IsMuted(int muteValue) { return muteValue == 1; }

// First-run values. The menu writes them when "First" reads 0, in this order: Language, First,
// Music, Mute, Sensitivity, MaxPlayerHP, MaxPlayerStamina. Keys not listed stay unwritten.
/// "Language" on first run.
inline constexpr int kFreshLanguage = kEnglish;
/// "First" once the first-run values are written.
inline constexpr int kFreshFirst = 1;
/// "Music" on first run.
inline constexpr float kFreshMusic = 0.5f;
/// "Mute" on first run.
inline constexpr int kFreshMute = 0;
/// "Sensitivity" on first run.
inline constexpr float kFreshSensitivity = 1.0f;
/// "MaxPlayerHP" on first run.
inline constexpr float kFreshMaxHP = 150.0f;
/// "MaxPlayerStamina" on first run.
inline constexpr float kFreshMaxStamina = 150.0f;

}  // namespace rb
