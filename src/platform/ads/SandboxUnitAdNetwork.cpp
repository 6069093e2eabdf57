/*
 * Simulates an ad network whose answers come from configuration and a real-time schedule instead
 * of a server. Each advert object registers a serial in the network's live table, and delayed
 * calls carry that serial rather than a pointer, so an advert destroyed in the meantime is simply
 * not found. A show opens an overlay on the shared screen and records it as the active show;
 * polling then measures its age, ends it and schedules the reward and closing event. Callers own
 * the advert objects, so the network detaches the survivors when it is destroyed.
 */
#include "platform/ads/SandboxUnitAdNetwork.h"

#include <algorithm>

#include "platform/ads/AdScreen.h"

namespace rb {

namespace {

constexpr const char* kDomain = "sandbox";
// Handed to load callbacks inside a LoadAdError; the three codes below go out through
// FullScreenContentFailed instead.
constexpr int kNoFillCode = 3;
constexpr int kAlreadyShownCode = 1;
constexpr int kScreenBusyCode = 2;
constexpr int kOpenFailedCode = 4;

ScreenAnchor AnchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return ScreenAnchor::TopCenter;
    case AdPosition::Bottom: return ScreenAnchor::BottomCenter;
    case AdPosition::TopLeft: return ScreenAnchor::TopLeft;
    case AdPosition::TopRight: return ScreenAnchor::TopRight;
    case AdPosition::BottomLeft: return ScreenAnchor::BottomLeft;
    case AdPosition::BottomRight: return ScreenAnchor::BottomRight;
    case AdPosition::Center: return ScreenAnchor::Center;
  }
  // Reached only by a value outside the enumerators, since each of the seven positions returns
  // above.
  return ScreenAnchor::BottomCenter;
}

}  // namespace

// What every advert object of the network shares: its entry in the network's table of live
// objects, by which delayed answers find it again (or learn that it is gone).
class SandboxUnitAdNetwork::Tracked {
 public:
  Tracked(SandboxUnitAdNetwork& network, std::string adUnitId)
      : m_network(&network), m_serial(network.m_nextSerial++), m_adUnitId(std::move(adUnitId)) {
    network.m_live.emplace(m_serial, this);
  }
  virtual ~Tracked() {
    // After Detach the network no longer exists, so there is no table left to erase from.
    if (m_network) m_network->m_live.erase(m_serial);
  }
  // The live table holds this object's address under its serial; a copy would share the serial,
  // and its destructor would remove the original's entry.
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  SandboxUnitAdNetwork* network() const { return m_network; }
  void Detach() { m_network = nullptr; }
  std::uint64_t serial() const { return m_serial; }
  const std::string& adUnitId() const { return m_adUnitId; }
  ResponseInfo Response() const {
    return {"sandbox-" + std::to_string(m_serial), "SandboxUnitAdNetwork"};
  }

  // A destroyed advert stays in the live table until its destructor runs, so finding a serial is
  // not enough: lookups must test this flag too.
  bool destroyed = false;
  bool shown = false;

 private:
  SandboxUnitAdNetwork* m_network;
  std::uint64_t m_serial;
  std::string m_adUnitId;
};

class SandboxUnitAdNetwork::Banner final : public BannerView, public Tracked {
 public:
  Banner(SandboxUnitAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
      : Tracked(network, std::move(adUnitId)), size(size), position(position) {}
  // Runs while the Tracked part still exists, because Destroy needs the network pointer and serial
  // to take the strip down.
  ~Banner() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    if (network() && !destroyed) network()->LoadBanner(*this);
  }
  void Destroy() override {
    if (destroyed) return;
    destroyed = true;
    if (network()) network()->m_screen.RemoveBanner(AdSource::Unit, serial());
  }

  AdSize size;
  AdPosition position;
};

class SandboxUnitAdNetwork::Interstitial final : public InterstitialAd, public Tracked {
 public:
  using Tracked::Tracked;
  bool CanShowAd() const override { return network() && !destroyed && !shown; }
  void Destroy() override { destroyed = true; }
  ResponseInfo GetResponseInfo() const override { return Response(); }
  void Show() override {
    if (network()) network()->ShowFullScreen(*this, false, nullptr);
  }
};

class SandboxUnitAdNetwork::Rewarded final : public RewardedAd, public Tracked {
 public:
  using Tracked::Tracked;
  // Turns false for good once the network has gone, as Detach clears the pointer.
  bool CanShowAd() const override { return network() && !destroyed && !shown; }
  void Destroy() override { destroyed = true; }
  ResponseInfo GetResponseInfo() const override { return Response(); }
  void Show(std::function<void(const Reward&)> onReward) override {
    if (network()) network()->ShowFullScreen(*this, true, std::move(onReward));
  }
};

SandboxUnitAdNetwork::SandboxUnitAdNetwork(const Time& time, AdScreen& screen,
                                           SandboxNetworkConfig config)
    : m_screen(screen), m_config(std::move(config)), m_schedule(time) {}

SandboxUnitAdNetwork::~SandboxUnitAdNetwork() {
  // The objects belong to callers, so they are cut loose, not deleted. Detached banners can no
  // longer reach the screen, which is why RemoveAll takes their strips down here.
  for (auto& [serial, ad] : m_live) ad->Detach();
  m_live.clear();
  m_screen.RemoveAll(AdSource::Unit);
}

SandboxUnitAdNetwork::Tracked* SandboxUnitAdNetwork::Find(std::uint64_t serial) const {
  auto it = m_live.find(serial);
  return it == m_live.end() ? nullptr : it->second;
}

FullScreenAd* SandboxUnitAdNetwork::FindFullScreen(std::uint64_t serial) const {
  Tracked* ad = Find(serial);
  // Casts sideways from Tracked to the advert interface, so a banner's serial gives null, as does
  // an unknown or destroyed one.
  return ad && !ad->destroyed ? dynamic_cast<FullScreenAd*>(ad) : nullptr;
}

void SandboxUnitAdNetwork::Initialize(std::function<void()> onComplete) {
  m_schedule.After(m_config.initDelay, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

std::unique_ptr<BannerView> SandboxUnitAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                                   AdSize size,
                                                                   AdPosition position) {
  return std::make_unique<Banner>(*this, adUnitId, size, position);
}

void SandboxUnitAdNetwork::LoadBanner(Banner& view) {
  const SandboxAdBehaviour& behaviour = m_config.For(view.adUnitId());
  // Fill is captured at request time, but the view's position and size are read on arrival. The
  // serial is also the strip's key, the one Destroy uses to remove it.
  m_schedule.After(behaviour.loadDelay, [this, serial = view.serial(), fill = behaviour.fill] {
    auto* banner = dynamic_cast<Banner*>(Find(serial));
    // An unfilled banner view simply stays empty: the network reports nothing.
    if (!banner || banner->destroyed || !fill) return;
    AdBanner strip;
    strip.source = AdSource::Unit;
    strip.key = serial;
    strip.adId = banner->adUnitId();
    strip.anchor = AnchorOf(banner->position);
    strip.width = banner->size.width;
    strip.height = banner->size.height;
    m_screen.PutBanner(std::move(strip));
  });
}

void SandboxUnitAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                            InterstitialLoadCallback onLoaded) {
  const SandboxAdBehaviour& behaviour = m_config.For(adUnitId);
  m_schedule.After(behaviour.loadDelay,
                   [this, adUnitId, fill = behaviour.fill, onLoaded = std::move(onLoaded)] {
                     if (!onLoaded) return;
                     if (fill) {
                       // The advert is created on delivery, so it takes its serial now. If the
                       // callback does not keep the pointer, the advert dies here and leaves the
                       // live table.
                       onLoaded(std::make_unique<Interstitial>(*this, adUnitId), nullptr);
                     } else {
                       // Lives on the stack: the pointer is valid only during the callback, and a
                       // receiver that needs the error later must copy it.
                       const LoadAdError error(kNoFillCode, kDomain, "No fill.");
                       onLoaded(nullptr, &error);
                     }
                   });
}

void SandboxUnitAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&,
                                        RewardedLoadCallback onLoaded) {
  const SandboxAdBehaviour& behaviour = m_config.For(adUnitId);
  m_schedule.After(behaviour.loadDelay,
                   [this, adUnitId, fill = behaviour.fill, onLoaded = std::move(onLoaded)] {
                     if (!onLoaded) return;
                     if (fill) {
                       onLoaded(std::make_unique<Rewarded>(*this, adUnitId), nullptr);
                     } else {
                       const LoadAdError error(kNoFillCode, kDomain, "No fill.");
                       onLoaded(nullptr, &error);
                     }
                   });
}

void SandboxUnitAdNetwork::FailShow(std::uint64_t serial, int code, std::string message) {
  // Zero delay still defers to RunDue, so the failure is never raised inside the caller's Show.
  m_schedule.After(0, [this, serial, code, message = std::move(message)] {
    if (FullScreenAd* ad = FindFullScreen(serial))
      ad->FullScreenContentFailed().Raise(AdError(code, kDomain, message));
  });
}

void SandboxUnitAdNetwork::ShowFullScreen(Tracked& ad, bool rewarded,
                                          std::function<void(const Reward&)> onReward) {
  if (ad.destroyed) return;
  const std::uint64_t serial = ad.serial();
  if (ad.shown) return FailShow(serial, kAlreadyShownCode, "The ad has already been shown.");
  if (m_screen.Overlay())
    return FailShow(serial, kScreenBusyCode, "Another full-screen ad is on show.");
  // Set after the busy check and before the configured failure: an advert refused for a busy
  // screen can be shown later, while one that fails to open is used up.
  ad.shown = true;
  const SandboxAdBehaviour& behaviour = m_config.For(ad.adUnitId());
  if (behaviour.show == SandboxShowOutcome::Fail)
    return FailShow(serial, kOpenFailedCode, "The ad failed to open (sandbox setting).");

  AdOverlay overlay;
  overlay.source = AdSource::Unit;
  overlay.key = serial;
  overlay.adId = ad.adUnitId();
  overlay.rewarded = rewarded;
  overlay.length = behaviour.length;
  m_screen.OpenOverlay(std::move(overlay));
  m_show = ActiveShow{serial, rewarded, behaviour, m_schedule.Now(), std::move(onReward)};
  // The opened, impression and paid events exist only on RewardedAd, so an interstitial schedules
  // nothing here.
  if (!rewarded) return;
  m_schedule.After(0, [this, serial, paid = AdValue{behaviour.paidValue, behaviour.currencyCode}] {
    // Each handler may destroy the advert, so it is looked up again before every event.
    auto find = [&] { return dynamic_cast<RewardedAd*>(FindFullScreen(serial)); };
    if (RewardedAd* a = find()) a->FullScreenContentOpened().Raise();
    if (RewardedAd* a = find()) a->ImpressionRecorded().Raise();
    if (RewardedAd* a = find()) a->Paid().Raise(paid);
  });
}

void SandboxUnitAdNetwork::UpdateShow() {
  if (!m_show) return;
  AdOverlay* overlay = m_screen.OverlayOf(AdSource::Unit, m_show->serial);
  // When the screen no longer has this overlay, the show is dropped with no reward and no closing
  // event.
  if (!overlay) {
    m_show.reset();
    return;
  }
  const std::uint64_t serial = m_show->serial;
  const double elapsed = m_schedule.Now() - m_show->openedAt;
  overlay->elapsed = std::min(elapsed, overlay->length);
  // Drains the counter so each press is reported once. Running before the end check puts a
  // final-frame click ahead of the closing event; clicks on an interstitial fail the cast and
  // vanish.
  for (; overlay->clicks > 0; overlay->clicks--) {
    m_schedule.After(0, [this, serial] {
      if (auto* a = dynamic_cast<RewardedAd*>(FindFullScreen(serial))) a->Clicked().Raise();
    });
  }

  const SandboxAdBehaviour& behaviour = m_show->behaviour;
  const bool skips = behaviour.show == SandboxShowOutcome::Skip;
  // With length 30 and skipAfter 5, a skipped show ends at 5 unwatched. With skipAfter 40 it ends
  // at 30, still unwatched.
  const double end = skips ? std::min(behaviour.skipAfter, behaviour.length) : behaviour.length;
  bool watched;
  // Reaching the end counts before a press in the same frame: the advert was watched.
  if (elapsed >= end)
    watched = !skips;
  else if (overlay->closePressed)
    watched = false;
  else
    return;

  m_screen.CloseOverlay(AdSource::Unit, serial);
  // Moved out before the reset, which would destroy the reward callback. The behaviour reference
  // above points into m_show and must not be used from here on.
  ActiveShow show = std::move(*m_show);
  m_show.reset();
  const Reward reward{show.behaviour.rewardType, show.behaviour.rewardAmount};
  m_schedule.After(0, [this, serial, watched, show = std::move(show), reward] {
    // The reward precedes the closing event and is withheld if the advert was destroyed. The
    // callback may itself destroy the advert, hence the second lookup.
    if (watched && show.rewarded && show.onReward && FindFullScreen(serial)) show.onReward(reward);
    if (FullScreenAd* a = FindFullScreen(serial)) a->FullScreenContentClosed().Raise();
  });
}

void SandboxUnitAdNetwork::Poll() {
  // Goes first so that the zero-delay clicks, reward and closing event it schedules are delivered
  // by RunDue in this same poll.
  UpdateShow();
  m_schedule.RunDue();
}

}  // namespace rb
