/*
 * Plays an ad network that hands out advert objects, with the test deciding when loads finish and
 * events happen. Calls are logged as text, and load requests wait in one queue per kind until a
 * Fire method answers the oldest, passing a new advert to the stored callback. Adverts list
 * themselves with the network when constructed and leave when destroyed; the network's destructor
 * clears their back pointers, so either side may go first. Destroy only marks an advert: it stays
 * listed until it is deleted, but interstitials and rewarded adverts then refuse to fire events.
 */
#include "support/ScriptedUnitAdNetwork.h"

#include <algorithm>

namespace rb::test {

namespace {

const char* PositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  // Reached only by a value outside the named positions.
  return "?";
}

}  // namespace

// Gives "[a, b]" for keywords a and b, and "[]" for none, so a logged load looks the same in form
// with or without keywords.
std::string KeywordsText(const AdRequest& request) {
  std::string text = "[";
  for (std::size_t i = 0; i < request.keywords.size(); ++i)
    text += (i ? ", " : "") + request.keywords[i];
  return text + "]";
}

// Banner view.

ScriptedBannerView::ScriptedBannerView(ScriptedUnitAdNetwork& network, std::string adUnitId)
    : adUnitId(std::move(adUnitId)), m_network(&network) {
  // The list holds a plain pointer and owns nothing; the destructor takes it out again.
  network.m_views.push_back(this);
}

ScriptedBannerView::~ScriptedBannerView() {
  // The back pointer is null once the network is gone, and its list must then not be touched.
  if (m_network) ScriptedUnitAdNetwork::Forget(m_network->m_views, this);
}

void ScriptedBannerView::LoadAd(const AdRequest& request) {
  if (m_network)
    m_network->Record("BannerView.LoadAd(" + adUnitId + ", " + KeywordsText(request) + ")");
}

// Marks the view even without a network. Each call is logged, so destroying twice shows as two
// lines.
void ScriptedBannerView::Destroy() {
  destroyed = true;
  if (m_network) m_network->Record("BannerView.Destroy(" + adUnitId + ")");
}

// Interstitial.

ScriptedInterstitialAd::ScriptedInterstitialAd(ScriptedUnitAdNetwork& network, std::string adUnitId)
    : adUnitId(std::move(adUnitId)), m_network(&network) {
  network.m_interstitials.push_back(this);
}

ScriptedInterstitialAd::~ScriptedInterstitialAd() {
  if (m_network) ScriptedUnitAdNetwork::Forget(m_network->m_interstitials, this);
}

void ScriptedInterstitialAd::Destroy() {
  destroyed = true;
  if (m_network) m_network->Record("Interstitial.Destroy(" + adUnitId + ")");
}

// Only logs the call; the test raises the closing or the failure itself.
void ScriptedInterstitialAd::Show() {
  if (m_network) m_network->Record("Interstitial.Show(" + adUnitId + ")");
}

// True means the event was raised, not that a handler was there to hear it. Show need not have
// been called first.
bool ScriptedInterstitialAd::FireClosed() {
  if (destroyed) return false;
  FullScreenContentClosed().Raise();
  return true;
}

bool ScriptedInterstitialAd::FireFailed(const AdError& error) {
  if (destroyed) return false;
  FullScreenContentFailed().Raise(error);
  return true;
}

// Rewarded.

ScriptedRewardedAd::ScriptedRewardedAd(ScriptedUnitAdNetwork& network, std::string adUnitId)
    : adUnitId(std::move(adUnitId)), m_network(&network) {
  network.m_rewardeds.push_back(this);
}

ScriptedRewardedAd::~ScriptedRewardedAd() {
  if (m_network) ScriptedUnitAdNetwork::Forget(m_network->m_rewardeds, this);
}

void ScriptedRewardedAd::Destroy() {
  destroyed = true;
  if (m_network) m_network->Record("Rewarded.Destroy(" + adUnitId + ")");
}

void ScriptedRewardedAd::Show(std::function<void(const Reward&)> onReward) {
  if (m_network) m_network->Record("Rewarded.Show(" + adUnitId + ")");
  // Kept even when the network is gone. A second Show replaces the callback of the first.
  m_onReward = std::move(onReward);
}

// Returns false until Show has supplied a callback. The callback is kept afterwards, so firing
// twice rewards twice.
bool ScriptedRewardedAd::FireReward(const Reward& reward) {
  if (destroyed || !m_onReward) return false;
  // A copy: the callback may destroy this advert.
  auto onReward = m_onReward;
  onReward(reward);
  return true;
}

// Like the other event methods below, this checks only for destruction, so a test can raise events
// in whatever order it wants to try.
bool ScriptedRewardedAd::FirePaid(const AdValue& value) {
  if (destroyed) return false;
  Paid().Raise(value);
  return true;
}

bool ScriptedRewardedAd::FireImpression() {
  if (destroyed) return false;
  ImpressionRecorded().Raise();
  return true;
}

bool ScriptedRewardedAd::FireClicked() {
  if (destroyed) return false;
  Clicked().Raise();
  return true;
}

bool ScriptedRewardedAd::FireOpened() {
  if (destroyed) return false;
  FullScreenContentOpened().Raise();
  return true;
}

bool ScriptedRewardedAd::FireClosed() {
  if (destroyed) return false;
  FullScreenContentClosed().Raise();
  return true;
}

bool ScriptedRewardedAd::FireFailed(const AdError& error) {
  if (destroyed) return false;
  FullScreenContentFailed().Raise(error);
  return true;
}

// Network.

template <class T>
void ScriptedUnitAdNetwork::Forget(std::vector<T*>& list, T* item) {
  // Keeps the remaining items in creation order, which the Live lookups depend on; an item not in
  // the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

ScriptedUnitAdNetwork::~ScriptedUnitAdNetwork() {
  // Adverts still held by callers outlive the network: cut them loose.
  for (auto* v : m_views) v->m_network = nullptr;
  for (auto* a : m_interstitials) a->m_network = nullptr;
  for (auto* a : m_rewardeds) a->m_network = nullptr;
}

void ScriptedUnitAdNetwork::SetEventsOnMainThread(bool enabled) {
  Record(std::string("SetEventsOnMainThread(") + (enabled ? "true" : "false") + ")");
}

void ScriptedUnitAdNetwork::Initialize(std::function<void()> onComplete) {
  Record("Initialize()");
  // Completion waits here until FireInitialized, so code under test can be observed while
  // initialisation is still pending.
  m_inits.push_back(std::move(onComplete));
}

std::unique_ptr<BannerView> ScriptedUnitAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                                    AdSize size,
                                                                    AdPosition position) {
  Record("CreateBannerView(" + adUnitId + ", " + std::to_string(size.width) + "x" +
         std::to_string(size.height) + ", " + PositionName(position) + ")");
  // The caller owns the view. Size and position are not passed on to it and can be checked only
  // through the logged line.
  return std::make_unique<ScriptedBannerView>(*this, adUnitId);
}

void ScriptedUnitAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                             InterstitialLoadCallback onLoaded) {
  Record("LoadInterstitial(" + adUnitId + ", " + KeywordsText(request) + ")");
  // No advert exists yet: it is made when the load is answered. The request itself survives only
  // as keywords in the log.
  m_interstitialLoads.push_back({adUnitId, std::move(onLoaded)});
}

void ScriptedUnitAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                         RewardedLoadCallback onLoaded) {
  Record("LoadRewarded(" + adUnitId + ", " + KeywordsText(request) + ")");
  m_rewardedLoads.push_back({adUnitId, std::move(onLoaded)});
}

// Matches whole lines, so for loads the ad unit id and the keyword list must both be given
// exactly.
int ScriptedUnitAdNetwork::Count(std::string_view call) const {
  return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
}

bool ScriptedUnitAdNetwork::FireInitialized() {
  if (m_inits.empty()) return false;
  // Taken off the queue before it runs, so a callback that calls Initialize again queues a new
  // completion and leaves this one intact.
  auto done = std::move(m_inits.front());
  m_inits.erase(m_inits.begin());
  if (done) done();
  return true;
}

// Answers the oldest interstitial load whatever its ad unit id. Loads of x then y give an advert
// for x on the first call and for y on the second.
ScriptedInterstitialAd* ScriptedUnitAdNetwork::FireInterstitialLoaded() {
  if (m_interstitialLoads.empty()) return nullptr;
  auto load = std::move(m_interstitialLoads.front());
  m_interstitialLoads.erase(m_interstitialLoads.begin());
  auto ad = std::make_unique<ScriptedInterstitialAd>(*this, load.adUnitId);
  // Remembered before ownership moves to the callback. The receiver may delete the advert at once,
  // so afterwards this address is only compared with the list, not followed.
  ScriptedInterstitialAd* raw = ad.get();
  if (load.onLoaded) load.onLoaded(std::move(ad), nullptr);
  // Still registered only if the receiver kept it.
  return std::find(m_interstitials.begin(), m_interstitials.end(), raw) != m_interstitials.end()
             ? raw
             : nullptr;
}

// Consumes the load just as a success does. The callback gets no advert and `error` as given, so a
// null error lets a test try the case where both are null.
bool ScriptedUnitAdNetwork::FireInterstitialLoadFailed(const LoadAdError* error) {
  if (m_interstitialLoads.empty()) return false;
  auto load = std::move(m_interstitialLoads.front());
  m_interstitialLoads.erase(m_interstitialLoads.begin());
  if (load.onLoaded) load.onLoaded(nullptr, error);
  return true;
}

// Works like FireInterstitialLoaded but on its own queue, so an older interstitial load stays
// waiting.
ScriptedRewardedAd* ScriptedUnitAdNetwork::FireRewardedLoaded() {
  if (m_rewardedLoads.empty()) return nullptr;
  auto load = std::move(m_rewardedLoads.front());
  m_rewardedLoads.erase(m_rewardedLoads.begin());
  auto ad = std::make_unique<ScriptedRewardedAd>(*this, load.adUnitId);
  ScriptedRewardedAd* raw = ad.get();
  if (load.onLoaded) load.onLoaded(std::move(ad), nullptr);
  // The advert's destructor takes it off this list, so finding it here shows that it still exists.
  return std::find(m_rewardeds.begin(), m_rewardeds.end(), raw) != m_rewardeds.end() ? raw
                                                                                     : nullptr;
}

bool ScriptedUnitAdNetwork::FireRewardedLoadFailed(const LoadAdError* error) {
  if (m_rewardedLoads.empty()) return false;
  auto load = std::move(m_rewardedLoads.front());
  m_rewardedLoads.erase(m_rewardedLoads.begin());
  if (load.onLoaded) load.onLoaded(nullptr, error);
  return true;
}

// Walks from the newest to the oldest: with A, B and C created and C destroyed, it gives B. Null
// when none is left.
ScriptedInterstitialAd* ScriptedUnitAdNetwork::LiveInterstitial() const {
  for (auto it = m_interstitials.rbegin(); it != m_interstitials.rend(); ++it)
    if (!(*it)->destroyed) return *it;
  return nullptr;
}

ScriptedRewardedAd* ScriptedUnitAdNetwork::LiveRewarded() const {
  for (auto it = m_rewardeds.rbegin(); it != m_rewardeds.rend(); ++it)
    if (!(*it)->destroyed) return *it;
  return nullptr;
}

// A view replaced by a newer one is passed over even if it was not destroyed; LiveBannerViews
// reveals such a leftover.
ScriptedBannerView* ScriptedUnitAdNetwork::LiveBannerView() const {
  for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
    if (!(*it)->destroyed) return *it;
  return nullptr;
}

// Counts views that exist and are not marked destroyed: with two held and one of them destroyed,
// the result is 1.
int ScriptedUnitAdNetwork::LiveBannerViews() const {
  return static_cast<int>(
      std::count_if(m_views.begin(), m_views.end(), [](auto* v) { return !v->destroyed; }));
}

}  // namespace rb::test
