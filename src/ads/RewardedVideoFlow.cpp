/*
 * Loads and shows rewarded videos for an owning component, from the placement network first and
 * from the unit network when that show fails. Both paths lead to the grant callback, through a
 * completed placement show or the reward event of a unit advert. The constructor loads nothing, so
 * the owner has to call the load method of each network before a show can succeed there. Unit
 * adverts are reloaded after they close or fail to show, and failed placement loads are retried
 * after a delay.
 */
#include "ads/RewardedVideoFlow.h"

#include <charconv>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

namespace rb {

namespace {

// Shortest text that reads back as the same number ("10", "2.5"), as a platform's default
// number format prints a double.
std::string NumberText(double value) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and its error code is not tested.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end comes from result.ptr: 2.5 gives three
  // characters.
  return std::string(buffer, result.ptr);
}

}  // namespace

// The flow logs, loads and sets timers through the owner, so the owner has to outlive it. The
// grant may be empty; it is tested before each call.
RewardedVideoFlow::RewardedVideoFlow(Component& owner, const std::string& placementId,
                                     const std::string& adUnitId, int& loadAttempts,
                                     std::function<void()> grant)
    : m_owner(owner),
      m_placementId(placementId),
      m_adUnitId(adUnitId),
      m_loadAttempts(loadAttempts),
      m_grant(std::move(grant)) {}

void RewardedVideoFlow::LoadPlacementRewardedAd() {
  m_owner.engine().log().Info("Loading Ad: " + m_placementId);
  m_owner.engine().ads().placement().Load(m_placementId, this);
}

void RewardedVideoFlow::LoadRewardedAd() {
  // The old advert goes before the request is made, so a fallback show finds nothing until the
  // answer arrives.
  if (m_rewardedAd) {
    m_rewardedAd->Destroy();
    m_rewardedAd.reset();
  }
  m_owner.engine().log().Info("Loading the rewarded ad.");
  // The answer may come after this flow is destroyed; the captured token lets the lambda drop it.
  m_owner.engine().ads().unit().LoadRewarded(
      m_adUnitId, AdRequest{},
      [this, life = LifeToken()](std::unique_ptr<RewardedAd> ad, const LoadAdError* error) {
        if (!life.expired()) OnRewardedAdLoaded(std::move(ad), error);
      });
}

void RewardedVideoFlow::ShowRewardAd() {
  m_owner.engine().ads().placement().Show(m_placementId, this);
}

void RewardedVideoFlow::ShowUnitRewardedAd() {
  // Without a ready advert the fallback ends quietly, with no grant and no log line.
  if (!m_rewardedAd || !m_rewardedAd->CanShowAd()) return;
  m_rewardedAd->Show([this, life = LifeToken()](const Reward& reward) {
    if (!life.expired()) OnRewardEarned(reward);
  });
}

void RewardedVideoFlow::OnRewardedAdLoaded(std::unique_ptr<RewardedAd> ad,
                                           const LoadAdError* error) {
  Log& log = m_owner.engine().log();
  if (error || !ad) {
    log.Error("Rewarded ad failed to load an ad with error : " +
              (error ? LogText(error->ToString()) : std::string()));
    return;
  }
  log.Info("Rewarded ad loaded with response : " + LogText(ad->GetResponseInfo().ToString()));
  // A load answered after a newer LoadRewardedAd replaces whatever is stored, as every load does.
  if (m_rewardedAd) m_rewardedAd->Destroy();
  m_rewardedAd = std::move(ad);
  // ad is null after the move, so the handlers go on the stored advert. The logging ones are added
  // before the reloading ones, which destroy this advert through LoadRewardedAd.
  RegisterEventHandlers(*m_rewardedAd);
  AttachReloadHandlers(*m_rewardedAd);
}

void RewardedVideoFlow::RegisterEventHandlers(RewardedAd& ad) {
  // The ad is owned by this flow, so its handlers cannot outlive it.
  Log& log = m_owner.engine().log();
  // These handlers only write to the log, so they capture it and not the flow.
  ad.Paid().Add([&log](const AdValue& value) {
    log.Info("Rewarded ad paid " + std::to_string(value.value) + " " +
             LogText(value.currencyCode) + ".");
  });
  ad.ImpressionRecorded().Add([&log] { log.Info("Rewarded ad recorded an impression."); });
  ad.Clicked().Add([&log] { log.Info("Rewarded ad was clicked."); });
  ad.FullScreenContentOpened().Add([&log] { log.Info("Rewarded ad full screen content opened."); });
  ad.FullScreenContentClosed().Add([&log] { log.Info("Rewarded ad full screen content closed."); });
  ad.FullScreenContentFailed().Add([&log](const AdError& error) {
    log.Error("Rewarded ad failed to open full screen content with error : " +
              LogText(error.ToString()));
  });
}

void RewardedVideoFlow::AttachReloadHandlers(RewardedAd& ad) {
  ad.FullScreenContentClosed().Add([this] { OnRewardedAdClosed(); });
  ad.FullScreenContentFailed().Add(
      [this](const AdError& error) { OnRewardedAdFailedToShow(error); });
}

void RewardedVideoFlow::OnRewardedAdClosed() {
  m_owner.engine().log().Info("Rewarded Ad full screen content closed.");
  // Closing pays nothing by itself: the reward arrives through the callback given to Show.
  LoadRewardedAd();
}

void RewardedVideoFlow::OnRewardedAdFailedToShow(const AdError& error) {
  m_owner.engine().log().Error("Rewarded ad failed to open full screen content with error : " +
                               LogText(error.ToString()));
  LoadRewardedAd();
}

void RewardedVideoFlow::OnRewardEarned(const Reward& reward) {
  m_owner.engine().log().Info("Rewarded ad rewarded the user. Type: " + LogText(reward.type) +
                              ", amount: " + NumberText(reward.amount) + ".");
  if (m_grant) m_grant();
}

void RewardedVideoFlow::OnPlacementAdLoaded(const std::string&) { m_loadAttempts = 0; }

void RewardedVideoFlow::OnPlacementAdFailedToLoad(const std::string& placementId,
                                                  PlacementLoadError, const std::string&) {
  // Another placement's failure must not lengthen this one's delay or trigger its reload.
  if (placementId != m_placementId) return;
  m_loadAttempts = NextLoadAttempt(m_loadAttempts);
  // The timer belongs to the owner and can fire after the flow is gone, hence the token.
  m_owner.Invoke(LoadRetryDelay(m_loadAttempts), [this, life = LifeToken()] {
    if (!life.expired()) LoadPlacementRewardedAd();
  });
}

void RewardedVideoFlow::OnPlacementShowStart(const std::string&) {}

void RewardedVideoFlow::OnPlacementShowClick(const std::string&) {}

void RewardedVideoFlow::OnPlacementShowComplete(const std::string& placementId,
                                                PlacementShowCompletionState state) {
  // The grant needs both this flow's placement and the Completed state; a show that ended
  // otherwise pays nothing.
  if (placementId != m_placementId || state != PlacementShowCompletionState::Completed) return;
  m_owner.engine().log().Info("Brisko Ads Rewarded Ad Completed");
  if (m_grant) m_grant();
  m_owner.engine().ads().placement().Load(m_placementId, this);
}

void RewardedVideoFlow::OnPlacementShowFailure(const std::string&, PlacementShowError,
                                               const std::string&) {
  ShowUnitRewardedAd();
}

}  // namespace rb
