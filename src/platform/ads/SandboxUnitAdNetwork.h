#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ads/SandboxAdConfig.h"
#include "platform/ads/SandboxSchedule.h"
#include "platform/ads/UnitAdNetwork.h"

namespace rb {

class AdScreen;
class Time;

/// The unit network the game ships: a test mode that answers from its configuration. Loads
/// answer after their delay with an advert object or a no-fill error; a loaded banner view goes
/// on the engine's AdScreen at its position; a shown full-screen advert runs on the screen for its
/// length, and a rewarded one grants its reward only when it reaches the end. Real time
/// throughout. Advert objects may outlive the network: they then do nothing.
class SandboxUnitAdNetwork : public UnitAdNetwork {
 public:
  /// `time` and `screen` must outlive the network.
  SandboxUnitAdNetwork(const Time& time, AdScreen& screen, SandboxNetworkConfig config);
  /// Takes its banners and advertisement off the screen and cuts its advert objects loose.
  ~SandboxUnitAdNetwork() override;

  /// Recorded only: the sandbox has no thread of its own and always delivers from the frame loop.
  void SetEventsOnMainThread(bool enabled) override { m_eventsOnMainThread = enabled; }
  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        InterstitialLoadCallback onLoaded) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                    RewardedLoadCallback onLoaded) override;
  void Poll() override;

  /// What SetEventsOnMainThread last asked for.
  bool EventsOnMainThread() const { return m_eventsOnMainThread; }
  /// Advert objects of this network still alive.
  std::size_t LiveAds() const { return m_live.size(); }

 private:
  class Tracked;
  class Banner;
  class Interstitial;
  class Rewarded;

  struct ActiveShow {
    std::uint64_t serial = 0;  // the advert's
    bool rewarded = false;
    SandboxAdBehaviour behaviour;
    double openedAt = 0;
    std::function<void(const Reward&)> onReward;
  };

  Tracked* Find(std::uint64_t serial) const;
  FullScreenAd* FindFullScreen(std::uint64_t serial) const;
  void LoadBanner(Banner& view);
  void ShowFullScreen(Tracked& ad, bool rewarded, std::function<void(const Reward&)> onReward);
  void FailShow(std::uint64_t serial, int code, std::string message);
  void UpdateShow();

  AdScreen& m_screen;
  SandboxNetworkConfig m_config;
  SandboxSchedule m_schedule;
  std::unordered_map<std::uint64_t, Tracked*> m_live;
  std::uint64_t m_nextSerial = 1;
  std::optional<ActiveShow> m_show;
  bool m_eventsOnMainThread = false;
};

}  // namespace rb
