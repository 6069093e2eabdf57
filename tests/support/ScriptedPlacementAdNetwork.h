#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/PlacementAdNetwork.h"

namespace rb::test {

/// A placement network that does nothing by itself: it records every call as a line of text
/// and the test fires each callback. Callbacks go to the listener of the matching call, oldest
/// first, and only if that listener is still alive.
class ScriptedPlacementAdNetwork : public PlacementAdNetwork {
 public:
  void Initialize(const std::string& gameId, bool testMode,
                  PlacementInitListener* listener) override;
  void Load(const std::string& placementId, PlacementLoadListener* listener) override;
  void Show(const std::string& placementId, PlacementShowListener* listener) override;
  void SetBannerPosition(BannerPosition position) override;
  void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) override;
  void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) override;
  void HideBanner() override;
  bool IsBannerLoaded() const override;

  /// Every call so far, e.g. "Initialize(g1, false)", "Load(Android_Interstitial)", "Show(x)",
  /// "SetBannerPosition(BottomLeft)", "LoadBanner(b)", "ShowBanner(b)", "HideBanner()".
  /// Queries are not recorded.
  const std::vector<std::string>& Calls() const { return m_calls; }
  /// How many calls equal `call`.
  int Count(std::string_view call) const;
  void ClearCalls() { m_calls.clear(); }

  /// What IsBannerLoaded answers.
  bool bannerLoaded = false;

  // Each Fire answers the oldest unanswered call of its kind (for that id) and returns false
  // when there is none. The call then counts as answered even if its listener is gone.
  bool FireInitializationComplete();
  bool FireInitializationFailed(PlacementInitError error, const std::string& message);
  bool FireLoaded(const std::string& placementId);
  bool FireLoadFailed(const std::string& placementId, PlacementLoadError error,
                      const std::string& message);
  /// A show's start and clicks leave it unanswered; its completion or failure answers it.
  bool FireShowStart(const std::string& placementId);
  bool FireShowClick(const std::string& placementId);
  bool FireShowComplete(const std::string& placementId, PlacementShowCompletionState state);
  bool FireShowFailure(const std::string& placementId, PlacementShowError error,
                       const std::string& message);
  /// Answers the oldest banner load; a success also makes IsBannerLoaded true.
  bool FireBannerLoaded();
  bool FireBannerError(const std::string& message);

  /// Unanswered loads (or shows) of the placement.
  std::size_t PendingLoads(const std::string& placementId) const;
  std::size_t PendingShows(const std::string& placementId) const;

 private:
  template <class L>
  struct Pending {
    std::string id;
    ListenerRef<L> listener;
  };
  template <class L>
  static bool Take(std::vector<Pending<L>>& list, const std::string& id, L*& listener,
                   bool keep = false);

  std::vector<std::string> m_calls;
  std::vector<Pending<PlacementInitListener>> m_inits;
  std::vector<Pending<PlacementLoadListener>> m_loads;
  std::vector<Pending<PlacementShowListener>> m_shows;
  std::vector<BannerLoadCallbacks> m_bannerLoads;
};

}  // namespace rb::test
