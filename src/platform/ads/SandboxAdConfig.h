#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rb {

class Log;

/// How a shown sandbox advertisement ends when nobody presses its close button.
enum class SandboxShowOutcome {
  /// Runs its full length and counts as watched.
  Complete,
  /// The simulated viewer closes it after `skipAfter` seconds: not watched.
  Skip,
  /// It never opens: the show fails.
  Fail,
  /// Runs its full length and ends in the undetermined state (placement network only;
  /// the unit network treats it as Complete).
  Unknown,
};

/// How the sandbox answers for one placement or ad unit. Times are real seconds.
struct SandboxAdBehaviour {
  /// From a load request to its answer.
  double loadDelay = 0.5;
  /// False: every load fails for lack of an advert.
  bool fill = true;
  SandboxShowOutcome show = SandboxShowOutcome::Complete;
  /// How long the advertisement runs on screen.
  double length = 5;
  /// With SandboxShowOutcome::Skip, when the simulated viewer closes it.
  double skipAfter = 2;
  /// Marks the placement's advertisement as rewarded on screen (placement network; the unit
  /// network knows it from the advert's type).
  bool rewarded = false;
  /// Reward of a watched rewarded advert (unit network).
  std::string rewardType = "coins";
  double rewardAmount = 1;
  /// Paid event of a rewarded advert (unit network), in micros of the currency.
  std::int64_t paidValue = 0;
  std::string currencyCode = "USD";
};

/// Settings of one sandbox network.
struct SandboxNetworkConfig {
  /// From Initialize to its answer.
  double initDelay = 0.1;
  /// False: initialisation fails (placement network).
  bool initSucceeds = true;
  /// For every id without an entry of its own.
  SandboxAdBehaviour defaults;
  /// Per placement or ad-unit id; each entry starts from `defaults`.
  std::map<std::string, SandboxAdBehaviour, std::less<>> byId;

  /// The behaviour of an id.
  const SandboxAdBehaviour& For(std::string_view id) const {
    auto it = byId.find(id);
    return it == byId.end() ? defaults : it->second;
  }
};

/// The sandbox networks' outcomes, from assets/config/ads.json.
struct SandboxAdConfig {
  SandboxNetworkConfig placement;
  SandboxNetworkConfig unit;

  /// Reads the file once at engine start. A missing file gives the built-in defaults silently;
  /// a broken one gives one error line naming the file and what is wrong, and the defaults.
  static SandboxAdConfig Read(const std::filesystem::path& file, Log& log);
};

}  // namespace rb
