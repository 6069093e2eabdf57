#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"
#include "platform/core/Component.h"

namespace rb {

/// What one answer of the ads switch page says: whether adverts are switched off (unset when
/// the answer is no answer, an empty body or an error page, and the switch keeps its value),
/// and the lines to log about it, each one line whatever the body's bytes.
struct AdsSwitchVerdict {
  std::optional<bool> switchedOff;
  std::vector<std::string> logLines;
};

/// Reads the switch page's `body`: exactly "off" switches adverts off, any other answer on.
AdsSwitchVerdict ReadAdsSwitchBody(const std::string& body);

/// The game's single ad service: both networks' start-up, the banner at the bottom left, the
/// interstitials with their fallback from one network to the other, the closing video after a
/// won level, and the remote ads switch fetched once per run. Created by the first scene that
/// holds it and kept across scene loads; later copies remove themselves. Everything else
/// reaches it through `instance` and tests `adsSwitchedOff` before asking for a full-screen advert.
class ADSControl : public Component,
                   public PlacementInitListener,
                   public PlacementLoadListener,
                   public PlacementShowListener {
 public:
  /// The live service, or nullptr: the first copy made, from the moment it is made (its
  /// operations start the networks on their first call if its own start has not yet).
  static ADSControl* instance;
  /// Address of the remote ads switch page; taken from the setting "adsSwitchUrl" when empty.
  static std::string adsSwitchUrl;
  /// True when the switch page said exactly "off".
  static bool adsSwitchedOff;
  static std::string interstitialPlacementId;
  /// Placement of the closing video.
  static std::string rewardedPlacementId;
  static std::string bannerPlacementId;
  /// Puts the statics back to their start-of-program values (tests).
  static void ResetStatics();
  /// What every caller of an interstitial does: asks the live service for one unless the
  /// remote switch is off. Nothing happens without a service.
  static void ShowSimpleAdUnlessSwitchedOff();
  /// What every screen that shows or hides the banner does: passes it to the live service,
  /// whose ShowBanner tests the switch itself. Nothing happens without a service.
  static void ShowBannerIfRunning();
  static void HideBannerIfRunning();

  /// 1 after HideBanner, 0 after ShowBanner.
  int bannerHidden = 0;
  /// Placement network game id; the setting "gameId" when the scene leaves it empty.
  std::string gameId;
  BannerPosition _bannerPosition = BannerPosition::BottomLeft;
  /// Consecutive failed loads of each placement.
  int interstitialLoadAttempts = 0;
  int rewardedLoadAttempts = 0;
  /// Unit network ad units; the settings "bannerAdUnitId" and "interstitialAdUnitId" when empty.
  std::string bannerAdUnitId;
  std::unique_ptr<BannerView> bannerView;
  std::string interstitialAdUnitId;
  std::unique_ptr<InterstitialAd> interstitialAd;

  ADSControl();
  ~ADSControl() override;

  void Describe(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBanner();
  void HideBanner();
  /// An interstitial, unless "AdsRemoved" is set. Callers test the switch first.
  void ShowSimpleAd();
  /// The closing video, unless "AdsRemoved" is set. Callers test the switch first.
  void ShowRewardedVideo();
  void ShowAd();
  void ShowRewardAd();
  void DestroyAd();
  void CreateBannerView();
  void LoadInterstitialAd();

  void OnInitializationComplete() override;
  void OnInitializationFailed(PlacementInitError error, const std::string& message) override;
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
  void ReadSettings();
  /// Both networks' start-up and the first loads; runs once, at this service's start or at the
  /// first call that comes before it.
  void StartNetworks();
  Routine FetchAdsSwitch();
  void LoadPlacementInterstitial();
  void LoadPlacementRewardedAd();
  void LoadPlacementBanner();
  void ShowPlacementBanner();
  void LoadUnitBanner();
  void ShowUnitInterstitial();
  void OnPlacementBannerLoaded();
  void OnPlacementBannerError(const std::string& message);
  void OnInterstitialLoaded(std::unique_ptr<InterstitialAd> ad, const LoadAdError* error);
  void AttachReloadHandlers(InterstitialAd& ad);
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(const AdError& error);
  bool AdsRemoved() const;
  AdRequest KeywordRequest() const;
  PlacementAdNetwork& Placement() const;
  UnitAdNetwork& Unit() const;

  std::string m_keyword;
  RoutineHandle m_fetch;
  bool m_networksStarted = false;
  bool m_started = false;  // its own Start has run (as the live service)
  bool m_bannerSetBeforeStart = false;
};

}  // namespace rb
