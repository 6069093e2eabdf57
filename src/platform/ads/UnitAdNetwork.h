#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rb {

/// An event of an advert object: handlers run in the order they were added.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; handlers live as long as the advert object.
  void Add(Handler handler) { m_handlers.push_back(std::move(handler)); }
  /// For networks. A handler may destroy the advert that raises the event: the list is copied
  /// first and nothing of the event is touched afterwards.
  void Raise(Args... args) const {
    const std::vector<Handler> handlers = m_handlers;
    for (const Handler& h : handlers)
      if (h) h(args...);
  }
  std::size_t Count() const { return m_handlers.size(); }

 private:
  std::vector<Handler> m_handlers;
};

/// An error of the network, with a text form for the log.
class AdError {
 public:
  AdError() = default;
  AdError(int code, std::string domain, std::string message)
      : m_code(code), m_domain(std::move(domain)), m_message(std::move(message)) {}

  int code() const { return m_code; }
  const std::string& domain() const { return m_domain; }
  const std::string& message() const { return m_message; }
  /// One line: "Code: <code>, Domain: <domain>, Message: <message>".
  std::string ToString() const {
    return "Code: " + std::to_string(m_code) + ", Domain: " + m_domain + ", Message: " + m_message;
  }

 private:
  int m_code = 0;
  std::string m_domain;
  std::string m_message;
};

/// Why a load gave no advert.
class LoadAdError : public AdError {
 public:
  using AdError::AdError;
};

/// What the network says about the answer that filled an advert.
struct ResponseInfo {
  std::string responseId;
  /// Which ad source answered.
  std::string adapter;
  /// One line: "ResponseId: <id>, Adapter: <adapter>".
  std::string ToString() const { return "ResponseId: " + responseId + ", Adapter: " + adapter; }
};

/// What a watched rewarded advert grants, as the network reports it.
struct Reward {
  std::string type;
  double amount = 0;
};

/// Money an advert earned, as the network reports it.
struct AdValue {
  /// In micros of the currency.
  std::int64_t value = 0;
  std::string currencyCode;
};

/// What is asked for; the keywords help the network choose adverts.
struct AdRequest {
  std::vector<std::string> keywords;
};

/// Size of a banner in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  /// The network's standard banner, 320 by 50.
  static constexpr AdSize Banner() { return {320, 50}; }
};

/// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner of the network. A loaded view is shown by the network without a further call.
/// Owned by the caller; destroying the object destroys the banner.
class BannerView {
 public:
  virtual ~BannerView() = default;
  /// Loads (or reloads) an advert into the view; shown once it arrives.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Takes the banner off screen for good; the view does nothing afterwards.
  virtual void Destroy() = 0;
};

/// What a full-screen advert offers, interstitial or rewarded. Single use: once shown (or
/// destroyed) it cannot be shown again. Owned by the caller. Events come from the frame loop.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  /// True while the advert is loaded, not yet shown and not destroyed.
  virtual bool CanShowAd() const = 0;
  /// Frees the advert; no event is raised afterwards.
  virtual void Destroy() = 0;
  /// Describes the answer that filled this advert.
  virtual ResponseInfo GetResponseInfo() const = 0;

  /// The advert left the screen.
  AdEvent<>& FullScreenContentClosed() { return m_closed; }
  /// The advert could not be put on screen.
  AdEvent<const AdError&>& FullScreenContentFailed() { return m_failed; }

 private:
  AdEvent<> m_closed;
  AdEvent<const AdError&> m_failed;
};

/// A full-screen advert without reward.
class InterstitialAd : public FullScreenAd {
 public:
  /// Puts the advert on screen; a failure raises FullScreenContentFailed.
  virtual void Show() = 0;
};

/// A full-screen advert that grants a reward when watched to the end.
class RewardedAd : public FullScreenAd {
 public:
  /// Puts the advert on screen; `onReward` runs when it has been watched to the end, before
  /// FullScreenContentClosed. Not called for an advert closed early.
  virtual void Show(std::function<void(const Reward&)> onReward) = 0;

  AdEvent<const AdValue&>& Paid() { return m_paid; }
  AdEvent<>& ImpressionRecorded() { return m_impression; }
  AdEvent<>& Clicked() { return m_clicked; }
  AdEvent<>& FullScreenContentOpened() { return m_opened; }

 private:
  AdEvent<const AdValue&> m_paid;
  AdEvent<> m_impression;
  AdEvent<> m_clicked;
  AdEvent<> m_opened;
};

/// Completion of an interstitial load: an advert, or no advert and (usually) an error.
using InterstitialLoadCallback =
    std::function<void(std::unique_ptr<InterstitialAd> ad, const LoadAdError* error)>;
/// Completion of a rewarded load: an advert, or no advert and (usually) an error.
using RewardedLoadCallback =
    std::function<void(std::unique_ptr<RewardedAd> ad, const LoadAdError* error)>;

/// An advertising network addressed by ad-unit ids: banner views and full-screen advert objects
/// that the caller owns. Completions and events arrive later from the frame loop, never inside
/// the call that asked for them. The network keeps a completion until it runs; a receiver that
/// may be destroyed first guards itself (for instance with an AdListener's LifeToken).
class UnitAdNetwork {
 public:
  virtual ~UnitAdNetwork() = default;

  /// Asks for advert events on the main thread. Called before Initialize.
  virtual void SetEventsOnMainThread(bool enabled) = 0;
  /// Starts the network once per run; `onComplete` runs when it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  /// A banner view for the ad unit; nothing shows until LoadAd.
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  /// Loads an interstitial for the ad unit.
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                InterstitialLoadCallback onLoaded) = 0;
  /// Loads a rewarded advert for the ad unit.
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                            RewardedLoadCallback onLoaded) = 0;

  /// Engine frame loop, once a frame after HTTP: delivers the completions and events due.
  virtual void Poll() {}
};

}  // namespace rb
