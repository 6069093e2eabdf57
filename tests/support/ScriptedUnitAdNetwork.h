#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/UnitAdNetwork.h"

namespace rb::test {

class ScriptedUnitAdNetwork;

/// A banner view of the scripted network; it only records what is done to it.
class ScriptedBannerView : public BannerView {
 public:
  ScriptedBannerView(ScriptedUnitAdNetwork& network, std::string adUnitId);
  ~ScriptedBannerView() override;
  void LoadAd(const AdRequest& request) override;
  void Destroy() override;

  const std::string adUnitId;
  bool destroyed = false;

 private:
  friend class ScriptedUnitAdNetwork;
  ScriptedUnitAdNetwork* m_network;
};

/// An interstitial of the scripted network; the test raises its events.
class ScriptedInterstitialAd : public InterstitialAd {
 public:
  ScriptedInterstitialAd(ScriptedUnitAdNetwork& network, std::string adUnitId);
  ~ScriptedInterstitialAd() override;
  bool CanShowAd() const override { return canShow && !destroyed; }
  void Destroy() override;
  ResponseInfo GetResponseInfo() const override { return response; }
  void Show() override;

  /// Raise the events; false once the advert has been destroyed. The advert may be destroyed by
  /// a handler: do not touch it after these return.
  bool FireClosed();
  bool FireFailed(const AdError& error);

  const std::string adUnitId;
  ResponseInfo response{"scripted-response", "ScriptedAdapter"};
  /// What CanShowAd answers while not destroyed.
  bool canShow = true;
  bool destroyed = false;

 private:
  friend class ScriptedUnitAdNetwork;
  ScriptedUnitAdNetwork* m_network;
};

/// A rewarded advert of the scripted network; the test raises its events and its reward.
class ScriptedRewardedAd : public RewardedAd {
 public:
  ScriptedRewardedAd(ScriptedUnitAdNetwork& network, std::string adUnitId);
  ~ScriptedRewardedAd() override;
  bool CanShowAd() const override { return canShow && !destroyed; }
  void Destroy() override;
  ResponseInfo GetResponseInfo() const override { return response; }
  void Show(std::function<void(const Reward&)> onReward) override;

  /// Runs the reward callback of the last Show; false when never shown or destroyed.
  bool FireReward(const Reward& reward);
  /// Raise the events; false once destroyed. Do not touch the advert after these return.
  bool FirePaid(const AdValue& value);
  bool FireImpression();
  bool FireClicked();
  bool FireOpened();
  bool FireClosed();
  bool FireFailed(const AdError& error);

  const std::string adUnitId;
  ResponseInfo response{"scripted-response", "ScriptedAdapter"};
  bool canShow = true;
  bool destroyed = false;

 private:
  friend class ScriptedUnitAdNetwork;
  ScriptedUnitAdNetwork* m_network;
  std::function<void(const Reward&)> m_onReward;
};

/// A unit network that does nothing by itself: it records every call (its advert objects'
/// calls too) and the test completes each load and raises each event.
class ScriptedUnitAdNetwork : public UnitAdNetwork {
 public:
  ~ScriptedUnitAdNetwork() override;

  void SetEventsOnMainThread(bool enabled) override;
  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        InterstitialLoadCallback onLoaded) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                    RewardedLoadCallback onLoaded) override;

  /// Every call so far, e.g. "SetEventsOnMainThread(true)", "Initialize()",
  /// "CreateBannerView(u, 320x50, BottomLeft)", "LoadInterstitial(u, [kw])", "LoadRewarded(u, [])",
  /// "BannerView.LoadAd(u, [kw])", "BannerView.Destroy(u)", "Interstitial.Show(u)",
  /// "Interstitial.Destroy(u)", "Rewarded.Show(u)", "Rewarded.Destroy(u)". CanShowAd is not
  /// recorded.
  const std::vector<std::string>& Calls() const { return m_calls; }
  int Count(std::string_view call) const;
  void ClearCalls() { m_calls.clear(); }

  bool FireInitialized();
  /// Completes the oldest interstitial load with a new advert; returns the advert if the
  /// receiver kept it (nullptr when none was pending or the receiver dropped it).
  ScriptedInterstitialAd* FireInterstitialLoaded();
  /// Completes the oldest interstitial load without an advert; `error` may be null.
  bool FireInterstitialLoadFailed(const LoadAdError* error);
  ScriptedRewardedAd* FireRewardedLoaded();
  bool FireRewardedLoadFailed(const LoadAdError* error);

  std::size_t PendingInterstitialLoads() const { return m_interstitialLoads.size(); }
  std::size_t PendingRewardedLoads() const { return m_rewardedLoads.size(); }
  /// The newest advert or view of its kind that is still alive and not destroyed, or nullptr.
  ScriptedInterstitialAd* LiveInterstitial() const;
  ScriptedRewardedAd* LiveRewarded() const;
  ScriptedBannerView* LiveBannerView() const;
  /// Views not yet destroyed.
  int LiveBannerViews() const;

 private:
  friend class ScriptedBannerView;
  friend class ScriptedInterstitialAd;
  friend class ScriptedRewardedAd;

  void Record(std::string call) { m_calls.push_back(std::move(call)); }
  template <class T>
  static void Forget(std::vector<T*>& list, T* item);

  std::vector<std::string> m_calls;
  std::vector<std::function<void()>> m_inits;
  template <class Callback>
  struct PendingLoad {
    std::string adUnitId;
    Callback onLoaded;
  };
  std::vector<PendingLoad<InterstitialLoadCallback>> m_interstitialLoads;
  std::vector<PendingLoad<RewardedLoadCallback>> m_rewardedLoads;
  std::vector<ScriptedBannerView*> m_views;
  std::vector<ScriptedInterstitialAd*> m_interstitials;
  std::vector<ScriptedRewardedAd*> m_rewardeds;
};

/// "[a, b]" for a request's keywords.
std::string KeywordsText(const AdRequest& request);

}  // namespace rb::test
