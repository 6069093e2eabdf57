/*
 * Runs two ad networks behind one live instance; banners and interstitials try the placement
 * network first and fall back to the unit network. The first copy constructed claims the instance.
 * Awake reads the settings and begins the switch fetch, and Start brings up the networks unless an
 * earlier show or hide call already did. Network callbacks return to the same object, where they
 * reset or advance retry counters, reload adverts or move on to the fallback. The switch and the
 * placement ids are static, while the saved removal flag is read afresh whenever it is tested.
 */
#include "ads/ADSControl.h"

#include "ads/RewardedVideoFlow.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/http/Http.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/http/HttpAwait.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {

// Starting values of the static placement ids, also restored by ResetStatics. ReadSettings does
// not touch these ids, so config has no say in them.
constexpr const char* kDefaultInterstitialPlacement = "Android_Interstitial";
constexpr const char* kDefaultRewardedPlacement = "Android_Rewarded";
constexpr const char* kDefaultBannerPlacement = "Banner_Android";

// Fills only an empty field, so a value from the scene or an earlier read wins over config.
// ReadSettings can therefore run in both Awake and StartNetworks without replacing a filled field.
void FillFromSetting(std::string& field, const Config& config, std::string_view name) {
  if (field.empty()) field = config.Get(name);
}

}  // namespace

AdsSwitchVerdict ReadAdsSwitchBody(const std::string& body) {
  // The body is outside data: it is compared in full, but logged escaped and cut short.
  AdsSwitchVerdict verdict;
  // Logged before the body is judged, so an answer that is then ignored still leaves a trace.
  verdict.logLines.push_back(LogText(body));
  // An empty body or a web server's own page (a captive portal, an error page) is not the
  // switch speaking.
  if (body.empty() || body.find("!DOCTYPE") != std::string::npos ||
      body.find("!doctype") != std::string::npos) {
    verdict.logLines.push_back("Break");
    // switchedOff stays unset, and FetchAdsSwitch then leaves adsSwitchedOff as it was.
    return verdict;
  }
  // The whole body must match, case included: "off" gives true, while "OFF" or "off" with a
  // trailing newline gives false, which means adverts on.
  verdict.switchedOff = body == "off";
  return verdict;
}

ADSControl* ADSControl::instance = nullptr;
std::string ADSControl::adsSwitchUrl;
bool ADSControl::adsSwitchedOff = false;
std::string ADSControl::interstitialPlacementId = kDefaultInterstitialPlacement;
std::string ADSControl::rewardedPlacementId = kDefaultRewardedPlacement;
std::string ADSControl::bannerPlacementId = kDefaultBannerPlacement;

// Emptying the address lets the next ReadSettings take it from config again. A service that still
// exists is not destroyed; it only stops being the instance.
void ADSControl::ResetStatics() {
  instance = nullptr;
  adsSwitchUrl.clear();
  adsSwitchedOff = false;
  interstitialPlacementId = kDefaultInterstitialPlacement;
  rewardedPlacementId = kDefaultRewardedPlacement;
  bannerPlacementId = kDefaultBannerPlacement;
}

void ADSControl::Describe(Fields& f) {
  f.Value("bannerHidden", bannerHidden);
  f.Value("gameId", gameId);
  f.Value("bannerAdUnitId", bannerAdUnitId);
  f.Value("interstitialAdUnitId", interstitialAdUnitId);
  f.Handler("ShowBanner", &ADSControl::ShowBanner);
  f.Handler("HideBanner", &ADSControl::HideBanner);
  f.Handler("ShowSimpleAd", &ADSControl::ShowSimpleAd);
  f.Handler("ShowRewardedVideo", &ADSControl::ShowRewardedVideo);
}

PlacementAdNetwork& ADSControl::Placement() const { return engine().ads().placement(); }
UnitAdNetwork& ADSControl::Unit() const { return engine().ads().unit(); }

// Read from the settings store on each call, so a change saved during play counts from the next
// test on.
bool ADSControl::AdsRemoved() const { return engine().settings().GetInt(keys::kAdsRemoved) != 0; }

// The keyword is empty until ReadSettings has run; StartNetworks reads it before its own first
// unit load.
AdRequest ADSControl::KeywordRequest() const { return AdRequest{{m_keyword}}; }

// The first copy made claims the service at once, before anything in its scene wakes: a
// component that wakes earlier in the same scene (a level's hub hiding the banner, when the level
// is the first scene) already finds it.
ADSControl::ADSControl() {
  if (!instance) instance = this;
}

ADSControl::~ADSControl() {
  // A scene built only to be checked, never run, takes its claim back with it.
  if (instance == this) instance = nullptr;
}

void ADSControl::ReadSettings() {
  const Config& config = engine().config();
  FillFromSetting(gameId, config, settings::kGameId);
  FillFromSetting(bannerAdUnitId, config, settings::kBannerAdUnitId);
  FillFromSetting(interstitialAdUnitId, config, settings::kInterstitialAdUnitId);
  FillFromSetting(adsSwitchUrl, config, settings::kAdsSwitchUrl);
  // Unlike the fields above, the keyword is replaced at every read.
  m_keyword = config.Get(settings::kAdRequestKeyword);
}

void ADSControl::Awake() {
  ReadSettings();
  // Survives from its scene's start, so a load before the first frame keeps it too.
  if (instance == this) scene().DontDestroyOnLoad(gameObject());
  // Later copies begin a fetch too. Start stops it, and the instance tests inside the routine keep
  // such a copy from changing the switch.
  m_fetch = StartRoutine(FetchAdsSwitch());
}

void ADSControl::Start() {
  if (instance != this) {
    // A later copy: its fetch is abandoned before it can answer, and it goes.
    StopRoutine(m_fetch);
    Destroy(this);
    // m_networksStarted belongs to each object, so without this return a second copy would
    // initialize both networks again.
    return;
  }
  StartNetworks();
  // Set before the ShowBanner call below, so that call is not recorded as one made before the
  // start.
  m_started = true;
  // A caller that showed or hid the banner before this start (a level that is the first scene
  // hides it) has the last word.
  if (!m_bannerSetBeforeStart) ShowBanner();
}

void ADSControl::StartNetworks() {
  if (m_networksStarted) return;
  // Raised before any network call, so a callback that comes back in through ShowBanner returns at
  // once instead of initializing twice.
  m_networksStarted = true;
  // A show or hide call can arrive before Awake, so the ids are filled here as well, ahead of
  // their first use.
  ReadSettings();
  Placement().Initialize(gameId, false, this);
  LoadPlacementInterstitial();
  LoadPlacementRewardedAd();
  LoadPlacementBanner();
  Placement().SetBannerPosition(_bannerPosition);
  // The unit network's callbacks change members without locking, so they are asked onto the main
  // thread before anything is loaded.
  Unit().SetEventsOnMainThread(true);
  Unit().Initialize([] {});
  LoadInterstitialAd();
}

void ADSControl::OnDestroy() {
  // From here on the static IfRunning calls do nothing, even while the object itself still exists.
  if (instance == this) instance = nullptr;
}

// Settles adsSwitchedOff once the page answers. The routine is suspended during the request, so
// until then adverts run under the current value, false at program start. A late "off" blocks
// later requests that test the switch but does not take down a banner already showing.
Routine ADSControl::FetchAdsSwitch() {
  Log& log = engine().log();
  if (adsSwitchUrl.empty()) {
    // No switch page is set: the same outcome as an unreachable one.
    if (instance == this) {
      log.Info("No ads switch address is set: adverts stay on");
      adsSwitchedOff = false;
    }
    co_return;
  }
  const HttpResponse response = co_await engine().http().Get(adsSwitchUrl);
  // Only the live service speaks for the switch.
  if (instance != this) co_return;
  // A network error sets the switch to false, whereas an empty body or an HTML page keeps the
  // current value.
  if (response.networkError) {
    log.Info(LogText(response.error));
    adsSwitchedOff = false;
    co_return;
  }
  const AdsSwitchVerdict verdict = ReadAdsSwitchBody(response.body);
  for (const std::string& line : verdict.logLines) log.Info(line);
  if (verdict.switchedOff) adsSwitchedOff = *verdict.switchedOff;
}

// Banner.

void ADSControl::ShowSimpleAdUnlessSwitchedOff() {
  if (instance && !adsSwitchedOff) instance->ShowSimpleAd();
}

void ADSControl::ShowBannerIfRunning() {
  if (instance) instance->ShowBanner();
}

void ADSControl::HideBannerIfRunning() {
  if (instance) instance->HideBanner();
}

void ADSControl::ShowBanner() {
  if (!m_started) m_bannerSetBeforeStart = true;
  StartNetworks();
  // The switch returns before bannerHidden is cleared, so a hidden banner stays marked as hidden.
  // The AdsRemoved test below returns with the mark already at 0.
  if (adsSwitchedOff) return;
  bannerHidden = 0;
  if (AdsRemoved()) return;
  // A loaded placement banner has priority; without one the unit network is asked at once instead
  // of waiting.
  if (Placement().IsBannerLoaded())
    ShowPlacementBanner();
  else
    LoadUnitBanner();
}

void ADSControl::HideBanner() {
  if (!m_started) m_bannerSetBeforeStart = true;
  // Even a hide as the very first call starts the networks, so the interstitials begin loading.
  StartNetworks();
  // Either network may be the one showing, so both banners are taken down.
  Placement().HideBanner();
  DestroyAd();
  // StartNetworks may have just requested a placement banner. With this mark set, its loaded and
  // error callbacks neither show it nor fall back to the unit banner.
  bannerHidden = 1;
}

void ADSControl::LoadPlacementBanner() {
  if (bannerHidden != 0 || adsSwitchedOff) return;
  // The callbacks hold a plain this pointer and may be called after the service is gone; the
  // expired token then drops the answer.
  const auto life = AdListener::LifeToken();
  BannerLoadCallbacks callbacks;
  callbacks.loaded = [this, life] {
    if (!life.expired()) OnPlacementBannerLoaded();
  };
  callbacks.error = [this, life](const std::string& message) {
    if (!life.expired()) OnPlacementBannerError(message);
  };
  Placement().LoadBanner(bannerPlacementId, std::move(callbacks));
}

void ADSControl::OnPlacementBannerLoaded() {
  // The conditions are tested again because the banner may have been hidden, or the switch turned,
  // while the load was under way.
  if (bannerHidden == 0 && !adsSwitchedOff && !AdsRemoved()) ShowPlacementBanner();
  engine().log().Info("Banner loaded");
}

void ADSControl::OnPlacementBannerError(const std::string& message) {
  engine().log().Info("Banner Error: " + LogText(message));
  if (bannerHidden == 0 && !adsSwitchedOff && !AdsRemoved()) LoadUnitBanner();
}

void ADSControl::ShowPlacementBanner() {
  // Only the switch is tested here: both callers have already dealt with the hidden mark and
  // AdsRemoved.
  if (adsSwitchedOff) return;
  Placement().ShowBanner(bannerPlacementId, BannerShowCallbacks{[] {}, [] {}, [] {}});
}

void ADSControl::LoadUnitBanner() {
  // The view is kept between calls, so a repeated load goes into the same view until DestroyAd
  // drops it.
  if (!bannerView) CreateBannerView();
  const AdRequest request = KeywordRequest();
  engine().log().Info("Loading banner ad.");
  bannerView->LoadAd(request);
}

void ADSControl::CreateBannerView() {
  engine().log().Info("Creating banner view");
  // Keeps the service to one unit banner view at a time.
  if (bannerView) DestroyAd();
  bannerView = Unit().CreateBannerView(bannerAdUnitId, AdSize::Banner(), AdPosition::BottomLeft);
}

void ADSControl::DestroyAd() {
  // HideBanner calls this whether or not a unit banner was ever made, so a missing view is an
  // ordinary case.
  if (!bannerView) return;
  engine().log().Info("Destroying banner ad.");
  bannerView->Destroy();
  bannerView.reset();
}

// Interstitials and the closing video.

void ADSControl::ShowSimpleAd() {
  // On a first call this only requests the loads, so the show that follows may find nothing ready.
  // A failure reported for it reaches OnPlacementShowFailure, which tries the unit interstitial.
  StartNetworks();
  if (!AdsRemoved()) ShowAd();
}

void ADSControl::ShowRewardedVideo() {
  StartNetworks();
  if (!AdsRemoved()) ShowRewardAd();
}

void ADSControl::ShowAd() {
  engine().log().Info("Showing Ad: " + interstitialPlacementId);
  Placement().Show(interstitialPlacementId, this);
}

void ADSControl::ShowRewardAd() { Placement().Show(rewardedPlacementId, this); }

void ADSControl::LoadPlacementInterstitial() {
  engine().log().Info("Loading Ad: " + interstitialPlacementId);
  Placement().Load(interstitialPlacementId, this);
}

void ADSControl::LoadPlacementRewardedAd() {
  engine().log().Info("Loading Ad: " + rewardedPlacementId);
  Placement().Load(rewardedPlacementId, this);
}

void ADSControl::LoadInterstitialAd() {
  // The stored advert is given up before the new request, so until the answer arrives
  // ShowUnitInterstitial reports that none is ready.
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  engine().log().Info("Loading the interstitial ad.");
  const AdRequest request = KeywordRequest();
  Unit().LoadInterstitial(interstitialAdUnitId, request,
                          [this, life = AdListener::LifeToken()](std::unique_ptr<InterstitialAd> ad,
                                                                 const LoadAdError* error) {
                            if (!life.expired()) OnInterstitialLoaded(std::move(ad), error);
                          });
}

void ADSControl::OnInterstitialLoaded(std::unique_ptr<InterstitialAd> ad,
                                      const LoadAdError* error) {
  Log& log = engine().log();
  // An error or a null advert both count as failure. Unlike the placement loads, this one sets no
  // retry timer.
  if (error || !ad) {
    log.Error("interstitial ad failed to load an ad with error : " +
              (error ? LogText(error->ToString()) : std::string()));
    return;
  }
  log.Info("Interstitial ad loaded with response : " + LogText(ad->GetResponseInfo().ToString()));
  interstitialAd = std::move(ad);
  // The handlers go on the stored advert, since ad is null after the move.
  AttachReloadHandlers(*interstitialAd);
}

void ADSControl::AttachReloadHandlers(InterstitialAd& ad) {
  // The ad is owned by this service, so its handlers cannot outlive it.
  ad.FullScreenContentClosed().Add([this] { OnInterstitialClosed(); });
  ad.FullScreenContentFailed().Add(
      [this](const AdError& error) { OnInterstitialFailedToShow(error); });
}

void ADSControl::OnInterstitialClosed() {
  engine().log().Info("Interstitial Ad full screen content closed.");
  // The closed advert is replaced straight away, so the next fallback can have one waiting.
  LoadInterstitialAd();
}

void ADSControl::OnInterstitialFailedToShow(const AdError& error) {
  engine().log().Error("Interstitial ad failed to open full screen content with error : " +
                       LogText(error.ToString()));
  LoadInterstitialAd();
}

void ADSControl::ShowUnitInterstitial() {
  // Last step of the interstitial chain: without a ready advert the call only logs.
  if (interstitialAd && interstitialAd->CanShowAd()) {
    engine().log().Info("Showing interstitial ad.");
    interstitialAd->Show();
  } else {
    engine().log().Error("Interstitial ad is not ready yet.");
  }
}

// Placement network callbacks for the service's own loads and shows.

void ADSControl::OnInitializationComplete() {
  engine().log().Info("Brisko Ads initialization complete.");
}

void ADSControl::OnInitializationFailed(PlacementInitError error, const std::string& message) {
  engine().log().Info("Brisko Ads Initialization Failed: " + std::string(ErrorName(error)) + " - " +
                      LogText(message));
}

void ADSControl::OnPlacementAdLoaded(const std::string& placementId) {
  // A success ends the run of failures, so the next failure counts as the first again. The two
  // tests are independent: if both ids were the same string, both counters would reset.
  if (placementId == interstitialPlacementId) interstitialLoadAttempts = 0;
  if (placementId == rewardedPlacementId) rewardedLoadAttempts = 0;
}

void ADSControl::OnPlacementAdFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                           const std::string& message) {
  engine().log().Info("Error loading Ad Unit: " + placementId + " - " +
                      std::string(ErrorName(error)) + " - " + LogText(message));
  if (placementId == interstitialPlacementId) {
    // The counter advances first because the delay is computed from the new count. Going through
    // Invoke puts a pause between attempts, where a direct reload could loop if the network kept
    // failing at once.
    interstitialLoadAttempts = NextLoadAttempt(interstitialLoadAttempts);
    Invoke(LoadRetryDelay(interstitialLoadAttempts), [this] { LoadPlacementInterstitial(); });
  }
  if (placementId == rewardedPlacementId) {
    rewardedLoadAttempts = NextLoadAttempt(rewardedLoadAttempts);
    Invoke(LoadRetryDelay(rewardedLoadAttempts), [this] { LoadPlacementRewardedAd(); });
  }
}

void ADSControl::OnPlacementShowStart(const std::string&) {}

void ADSControl::OnPlacementShowClick(const std::string&) {}

void ADSControl::OnPlacementShowComplete(const std::string& placementId,
                                         PlacementShowCompletionState state) {
  if (placementId == rewardedPlacementId && state == PlacementShowCompletionState::Completed) {
    engine().log().Info("Brisko Ads Rewarded Ad Completed");
    // No reward is granted here, unlike in RewardedVideoFlow; completing the video only orders the
    // next one.
    LoadPlacementRewardedAd();
  } else {
    LoadPlacementInterstitial();
  }
}

void ADSControl::OnPlacementShowFailure(const std::string& placementId, PlacementShowError error,
                                        const std::string& message) {
  engine().log().Info("Error showing Ad Unit " + placementId + ": " +
                      std::string(ErrorName(error)) + " - " + LogText(message));
  // With distinct ids the chain ends after two failures at most: a failed rewarded show asks for
  // the placement interstitial, whose own failure comes back here and ends at the unit
  // interstitial.
  if (placementId == interstitialPlacementId) ShowUnitInterstitial();
  if (placementId == rewardedPlacementId) ShowAd();
}

}  // namespace rb
