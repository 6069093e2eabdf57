#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/SandboxAdConfig.h"
#include "platform/ads/SandboxSchedule.h"

namespace rb {

class AdScreen;
class Time;

/// The placement network the game ships: a test mode that answers from its configuration.
/// Loads answer after their delay (or fail for lack of fill); a show puts an advertisement on
/// the engine's AdScreen that ends after its length, when the close button is pressed, or as
/// configured; the banner goes on the screen's banner strip. All on real time, so adverts run
/// on while the game is paused. Loads and banner loads asked for before initialisation wait for it.
class SandboxPlacementAdNetwork : public PlacementAdNetwork {
 public:
  /// `time` and `screen` must outlive the network.
  SandboxPlacementAdNetwork(const Time& time, AdScreen& screen, SandboxNetworkConfig config);
  /// Takes its banner and advertisement off the screen; outstanding callbacks are dropped.
  ~SandboxPlacementAdNetwork() override;

  void Initialize(const std::string& gameId, bool testMode,
                  PlacementInitListener* listener) override;
  void Load(const std::string& placementId, PlacementLoadListener* listener) override;
  void Show(const std::string& placementId, PlacementShowListener* listener) override;
  void SetBannerPosition(BannerPosition position) override;
  void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) override;
  void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) override;
  void HideBanner() override;
  bool IsBannerLoaded() const override { return m_banner.loaded; }
  void Poll() override;

  /// True once initialisation has succeeded.
  bool IsInitialized() const { return m_init == InitState::Done; }
  /// True while the placement has an advert loaded and not yet shown.
  bool IsReady(const std::string& placementId) const { return m_ready.contains(placementId); }

 private:
  enum class InitState { NotStarted, Starting, Done, Failed };
  struct ActiveShow {
    std::uint64_t key = 0;
    std::string placementId;
    ListenerRef<PlacementShowListener> listener;
    SandboxAdBehaviour behaviour;
    double openedAt = 0;
  };
  struct Banner {
    std::string placementId;
    bool loaded = false;
    bool visible = false;
    BannerShowCallbacks callbacks;
  };

  /// Runs `start` once initialisation is over (true when it succeeded), at once if it is.
  void AfterInit(std::function<void(bool succeeded)> start);
  void FinishInit(bool succeeded, PlacementInitError error, const std::string& message);
  void StartLoad(const std::string& placementId, ListenerRef<PlacementLoadListener> listener);
  void StartBannerLoad(const std::string& placementId, BannerLoadCallbacks callbacks);
  void FailShow(const std::string& placementId, ListenerRef<PlacementShowListener> listener,
                PlacementShowError error, std::string message);
  void PutBanner();
  void UpdateShow();

  AdScreen& m_screen;
  SandboxNetworkConfig m_config;
  SandboxSchedule m_schedule;
  InitState m_init = InitState::NotStarted;
  PlacementInitError m_initError = PlacementInitError::Unknown;
  std::string m_initMessage;
  std::vector<ListenerRef<PlacementInitListener>> m_initListeners;
  std::vector<std::function<void(bool)>> m_afterInit;
  std::set<std::string, std::less<>> m_ready;
  std::optional<ActiveShow> m_show;
  std::uint64_t m_nextShow = 1;
  Banner m_banner;
  BannerPosition m_bannerPosition = BannerPosition::BottomCenter;
};

}  // namespace rb
