#pragma once

#include <array>
#include <string>
#include <string_view>

// The names the game's code shares with its data: scene files, object tags, the object the
// level components look up, and the build-time settings of assets/config/game.json. A scene or
// setting renamed in the data is renamed here, and every component follows.

namespace rb {

namespace scenes {
// C strings, since loading a scene takes its name as a std::string.
/// The first scene of a run: the logo, then the menu.
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMenu = "Menu";
/// Between the menu and a level: the loading bar, then the chosen level.
inline constexpr const char* kLoading = "Loading";

/// Scene name of level `level` (1 to kLevelCount): the level's number, "1" to "5".
inline std::string LevelScene(int level) { return std::to_string(level); }
}  // namespace scenes

namespace tags {
/// The player character; exactly one per level scene.
inline constexpr std::string_view kPlayer = "Player";
/// The player's weapon hit volume.
inline constexpr std::string_view kPlayerWeapon = "PlayerWeapon";
/// The engine's tag for the camera it draws from.
inline constexpr std::string_view kMainCamera = "MainCamera";
// Pickups. The coin tags name the coin's look, not what it is worth.
inline constexpr std::string_view kDonut = "Donut";
inline constexpr std::string_view kHPHeart = "HPHeart";
inline constexpr std::string_view kCandy = "Candy";
inline constexpr std::string_view kMoney70 = "Money70";
inline constexpr std::string_view kMoney150 = "Money150";
inline constexpr std::string_view kMoney300 = "Money300";
}  // namespace tags

namespace objects {
/// Name of the level's hub object, the one carrying ScoresControl.
inline constexpr std::string_view kLevelHub = "Canvas";
}  // namespace objects

namespace settings {
/// Placement network game id.
inline constexpr std::string_view kGameId = "gameId";
/// Address of the remote ads switch page.
inline constexpr std::string_view kAdsSwitchUrl = "adsSwitchUrl";
/// Keyword sent with every unit network request.
inline constexpr std::string_view kAdRequestKeyword = "adRequestKeyword";
/// Unit network ad units.
inline constexpr std::string_view kBannerAdUnitId = "bannerAdUnitId";
inline constexpr std::string_view kInterstitialAdUnitId = "interstitialAdUnitId";
inline constexpr std::string_view kLevelRewardedAdUnitId = "levelRewardedAdUnitId";
inline constexpr std::string_view kMenuRewardedAdUnitId = "menuRewardedAdUnitId";
/// The game's own store page (rate the game).
inline constexpr std::string_view kGameStorePage = "gameStorePage";
/// The maker's page of other games.
inline constexpr std::string_view kMakerAppsPage = "makerAppsPage";
/// Every build-time setting the game reads, sorted by name; `--setting` takes only these.
inline constexpr std::array<std::string_view, 9> kAll = {
    kAdRequestKeyword, kAdsSwitchUrl,     kBannerAdUnitId, kGameId,       kGameStorePage,
    kInterstitialAdUnitId, kLevelRewardedAdUnitId, kMakerAppsPage, kMenuRewardedAdUnitId};
}  // namespace settings

}  // namespace rb
