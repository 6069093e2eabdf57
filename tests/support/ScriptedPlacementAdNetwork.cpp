/*
 * Plays an ad network whose answers come only when the test fires them. Each request is written to
 * the call log and its listener or callbacks join a queue for that kind of request; a Fire method
 * finds the oldest matching entry through Take, or the front of the banner queue, and calls back
 * synchronously. The log and the queues are independent, so ClearCalls forgets the text but leaves
 * requests waiting for an answer. Listeners are held through ListenerRef, so one that has gone
 * away is skipped while its request still counts as answered.
 */
#include "support/ScriptedPlacementAdNetwork.h"

#include <algorithm>

namespace rb::test {

namespace {

const char* PositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopCenter: return "TopCenter";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::Center: return "Center";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomCenter: return "BottomCenter";
    case BannerPosition::BottomRight: return "BottomRight";
  }
  // Reached only by a value outside the named positions, as each case above returns.
  return "?";
}

}  // namespace

void ScriptedPlacementAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                            PlacementInitListener* listener) {
  m_calls.push_back("Initialize(" + gameId + ", " + (testMode ? "true" : "false") + ")");
  // Initialisation has no placement, so it is queued under an empty id, the same one the two
  // initialisation Fire methods pass to Take.
  m_inits.push_back({"", ListenerRef<PlacementInitListener>(listener)});
}

void ScriptedPlacementAdNetwork::Load(const std::string& placementId,
                                      PlacementLoadListener* listener) {
  m_calls.push_back("Load(" + placementId + ")");
  m_loads.push_back({placementId, ListenerRef<PlacementLoadListener>(listener)});
}

void ScriptedPlacementAdNetwork::Show(const std::string& placementId,
                                      PlacementShowListener* listener) {
  m_calls.push_back("Show(" + placementId + ")");
  m_shows.push_back({placementId, ListenerRef<PlacementShowListener>(listener)});
}

void ScriptedPlacementAdNetwork::SetBannerPosition(BannerPosition position) {
  m_calls.push_back(std::string("SetBannerPosition(") + PositionName(position) + ")");
}

void ScriptedPlacementAdNetwork::LoadBanner(const std::string& placementId,
                                            BannerLoadCallbacks callbacks) {
  m_calls.push_back("LoadBanner(" + placementId + ")");
  // The placement id is kept only in the log: banner loads are answered strictly in order,
  // whichever placement they were for.
  m_bannerLoads.push_back(std::move(callbacks));
}

// The show callbacks are not stored, so a banner show leaves nothing to fire, only its line in the
// log.
void ScriptedPlacementAdNetwork::ShowBanner(const std::string& placementId, BannerShowCallbacks) {
  m_calls.push_back("ShowBanner(" + placementId + ")");
}

// Leaves bannerLoaded alone: a hidden banner still counts as loaded.
void ScriptedPlacementAdNetwork::HideBanner() { m_calls.push_back("HideBanner()"); }

bool ScriptedPlacementAdNetwork::IsBannerLoaded() const { return bannerLoaded; }

// Compares whole lines, so "Load(a)" does not count "Load(ab)", and a bare "Load" counts nothing.
int ScriptedPlacementAdNetwork::Count(std::string_view call) const {
  return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
}

// Finds the oldest entry with this id and removes it unless `keep` is set. With loads a, b, a
// waiting, taking "a" leaves b, a. The result tells whether a request was waiting; `listener` can
// be null even when it is true, so callers test both.
template <class L>
bool ScriptedPlacementAdNetwork::Take(std::vector<Pending<L>>& list, const std::string& id,
                                      L*& listener, bool keep) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Pending<L>& p) { return p.id == id; });
  if (it == list.end()) return false;
  // Read before the erase, which destroys the entry.
  listener = it->listener.Get();
  if (!keep) list.erase(it);
  return true;
}

// Take has removed the request before the listener runs, so a listener that calls Initialize again
// adds a fresh entry instead of disturbing the one being answered. The other Fire methods that
// answer a request keep the same order.
bool ScriptedPlacementAdNetwork::FireInitializationComplete() {
  PlacementInitListener* l = nullptr;
  if (!Take(m_inits, "", l)) return false;
  if (l) l->OnInitializationComplete();
  return true;
}

bool ScriptedPlacementAdNetwork::FireInitializationFailed(PlacementInitError error,
                                                          const std::string& message) {
  PlacementInitListener* l = nullptr;
  if (!Take(m_inits, "", l)) return false;
  if (l) l->OnInitializationFailed(error, message);
  return true;
}

bool ScriptedPlacementAdNetwork::FireLoaded(const std::string& placementId) {
  PlacementLoadListener* l = nullptr;
  if (!Take(m_loads, placementId, l)) return false;
  if (l) l->OnPlacementAdLoaded(placementId);
  return true;
}

bool ScriptedPlacementAdNetwork::FireLoadFailed(const std::string& placementId,
                                                PlacementLoadError error,
                                                const std::string& message) {
  PlacementLoadListener* l = nullptr;
  if (!Take(m_loads, placementId, l)) return false;
  if (l) l->OnPlacementAdFailedToLoad(placementId, error, message);
  return true;
}

// Passes true for `keep`, so the show stays queued for its later completion or failure; the start
// can therefore be fired more than once.
bool ScriptedPlacementAdNetwork::FireShowStart(const std::string& placementId) {
  PlacementShowListener* l = nullptr;
  if (!Take(m_shows, placementId, l, true)) return false;
  if (l) l->OnPlacementShowStart(placementId);
  return true;
}

bool ScriptedPlacementAdNetwork::FireShowClick(const std::string& placementId) {
  PlacementShowListener* l = nullptr;
  if (!Take(m_shows, placementId, l, true)) return false;
  if (l) l->OnPlacementShowClick(placementId);
  return true;
}

// Removes the show, so a second completion finds the next show of this placement or returns false.
bool ScriptedPlacementAdNetwork::FireShowComplete(const std::string& placementId,
                                                  PlacementShowCompletionState state) {
  PlacementShowListener* l = nullptr;
  if (!Take(m_shows, placementId, l)) return false;
  if (l) l->OnPlacementShowComplete(placementId, state);
  return true;
}

bool ScriptedPlacementAdNetwork::FireShowFailure(const std::string& placementId,
                                                 PlacementShowError error,
                                                 const std::string& message) {
  PlacementShowListener* l = nullptr;
  if (!Take(m_shows, placementId, l)) return false;
  if (l) l->OnPlacementShowFailure(placementId, error, message);
  return true;
}

bool ScriptedPlacementAdNetwork::FireBannerLoaded() {
  if (m_bannerLoads.empty()) return false;
  // Moved out and erased before the call, because the callback may ask for another banner and so
  // change this vector.
  BannerLoadCallbacks callbacks = std::move(m_bannerLoads.front());
  m_bannerLoads.erase(m_bannerLoads.begin());
  // Set before the callback, so code in it that asks IsBannerLoaded already gets true.
  bannerLoaded = true;
  if (callbacks.loaded) callbacks.loaded();
  return true;
}

// Does not touch bannerLoaded, so a failed reload after an earlier success still leaves it true.
bool ScriptedPlacementAdNetwork::FireBannerError(const std::string& message) {
  if (m_bannerLoads.empty()) return false;
  BannerLoadCallbacks callbacks = std::move(m_bannerLoads.front());
  m_bannerLoads.erase(m_bannerLoads.begin());
  if (callbacks.error) callbacks.error(message);
  return true;
}

// Counts by id alone, including loads whose listener is gone, since those still wait for a Fire.
std::size_t ScriptedPlacementAdNetwork::PendingLoads(const std::string& placementId) const {
  return std::count_if(m_loads.begin(), m_loads.end(),
                       [&](const auto& p) { return p.id == placementId; });
}

// A show that has started or been clicked is still counted until it completes or fails.
std::size_t ScriptedPlacementAdNetwork::PendingShows(const std::string& placementId) const {
  return std::count_if(m_shows.begin(), m_shows.end(),
                       [&](const auto& p) { return p.id == placementId; });
}

}  // namespace rb::test
