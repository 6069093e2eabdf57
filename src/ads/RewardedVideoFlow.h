#pragma once

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"

namespace rb {

class Component;

/// Seconds of game time before the next load of a placement after `failures` consecutive failed
/// loads (1 or more): 2, 4, 8, 16, 32, then 64 for every later failure.
constexpr double LoadRetryDelay(int failures) {
  return static_cast<double>(1 << std::clamp(failures, 0, 6));
}

/// The failure count after one more failure; it stops short of overflowing.
constexpr int NextLoadAttempt(int failures) { return failures < INT_MAX ? failures + 1 : failures; }

/// A rewarded video that one owner component offers: one video of each network kept loaded,
/// the placement network's shown first and the unit network's as its fallback, the owner's
/// grant step run once per watched video, failed placement loads retried with a growing delay
/// and the unit video reloaded after each close or failed show. The owner carries it as a
/// member; the flow is the listener of the owner's placement loads and shows, and its scheduled
/// retries run on the owner, so everything ends with the owner's scene. It looks at neither the
/// ads switch nor "AdsRemoved": a video the player asks for is always attempted.
class RewardedVideoFlow : public PlacementLoadListener, public PlacementShowListener {
 public:
  /// The owner's fields are held by reference and read at each use, so values a scene sets
  /// after construction count. `grant` is the owner's reward; all must outlive the flow.
  RewardedVideoFlow(Component& owner, const std::string& placementId, const std::string& adUnitId,
                    int& loadAttempts, std::function<void()> grant);
  RewardedVideoFlow(const RewardedVideoFlow&) = delete;
  RewardedVideoFlow& operator=(const RewardedVideoFlow&) = delete;

  /// Loads the owner's placement (owner's start-up, and the retries).
  void LoadPlacementRewardedAd();
  /// Replaces the unit network video by a freshly loaded one (owner's start-up, after a close
  /// or a failed show).
  void LoadRewardedAd();
  /// The video button: shows the placement video; its failure falls back to the unit video.
  void ShowRewardAd();
  /// Shows the unit network video when it is loaded and can be shown; otherwise nothing.
  void ShowUnitRewardedAd();
  /// Attaches the handlers that only log to a loaded unit video.
  void RegisterEventHandlers(RewardedAd& ad);
  /// Attaches the handlers that reload after a close or a failed show.
  void AttachReloadHandlers(RewardedAd& ad);

  /// The loaded unit network video, or nullptr.
  RewardedAd* rewardedAd() const { return m_rewardedAd.get(); }

  void OnPlacementAdLoaded(const std::string& placementId) override;
  void OnPlacementAdFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                 const std::string& message) override;
  void OnPlacementShowStart(const std::string& placementId) override;
  void OnPlacementShowClick(const std::string& placementId) override;
  void OnPlacementShowComplete(const std::string& placementId,
                               PlacementShowCompletionState state) override;
  void OnPlacementShowFailure(const std::string& placementId, PlacementShowError error,
                              const std::string& message) override;

 private:
  void OnRewardedAdLoaded(std::unique_ptr<RewardedAd> ad, const LoadAdError* error);
  void OnRewardedAdClosed();
  void OnRewardedAdFailedToShow(const AdError& error);
  void OnRewardEarned(const Reward& reward);

  Component& m_owner;
  const std::string& m_placementId;
  const std::string& m_adUnitId;
  int& m_loadAttempts;
  std::function<void()> m_grant;
  std::unique_ptr<RewardedAd> m_rewardedAd;
};

}  // namespace rb
