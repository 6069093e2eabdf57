#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rb {

/// Base of every object an advertising network calls back later. A network keeps the token
/// beside the listener pointer and drops a callback whose listener is gone, so a component may
/// be destroyed with requests outstanding.
class AdListener {
 public:
  AdListener() = default;
  /// A copy is a listener of its own: it does not share the original's lifetime.
  AdListener(const AdListener&) : AdListener() {}
  AdListener& operator=(const AdListener&) { return *this; }
  virtual ~AdListener() = default;

  /// Expires when this listener is destroyed. Networks and guarded callbacks watch it.
  std::weak_ptr<const void> LifeToken() const { return m_life; }

 private:
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

/// A listener as a network keeps it: the pointer and its life token. Get gives nullptr once the
/// listener is gone (or when there was none).
template <class L>
class ListenerRef {
 public:
  ListenerRef() = default;
  explicit ListenerRef(L* listener)
      : m_listener(listener),
        m_life(listener ? listener->LifeToken() : std::weak_ptr<const void>()) {}
  L* Get() const { return m_listener && !m_life.expired() ? m_listener : nullptr; }

 private:
  L* m_listener = nullptr;
  std::weak_ptr<const void> m_life;
};

/// Why initialisation failed.
enum class PlacementInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
/// Why a load failed.
enum class PlacementLoadError {
  Unknown,
  InitializeFailed,
  InternalError,
  InvalidArgument,
  NoFill,
  Timeout
};
/// Why a show failed to start.
enum class PlacementShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Timeout,
};
/// How a show that started ended: watched to the end, closed early, or not known.
enum class PlacementShowCompletionState { Completed, Skipped, Unknown };
/// Where the banner sits on the screen.
enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Center,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// The name an error kind is logged under ("NO_FILL", ...).
constexpr std::string_view ErrorName(PlacementInitError error) {
  switch (error) {
    case PlacementInitError::InternalError: return "INTERNAL_ERROR";
    case PlacementInitError::InvalidArgument: return "INVALID_ARGUMENT";
    case PlacementInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    case PlacementInitError::Unknown: break;
  }
  return "UNKNOWN";
}
/// The name an error kind is logged under.
constexpr std::string_view ErrorName(PlacementLoadError error) {
  switch (error) {
    case PlacementLoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case PlacementLoadError::InternalError: return "INTERNAL_ERROR";
    case PlacementLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case PlacementLoadError::NoFill: return "NO_FILL";
    case PlacementLoadError::Timeout: return "TIMEOUT";
    case PlacementLoadError::Unknown: break;
  }
  return "UNKNOWN";
}
/// The name an error kind is logged under.
constexpr std::string_view ErrorName(PlacementShowError error) {
  switch (error) {
    case PlacementShowError::NotInitialized: return "NOT_INITIALIZED";
    case PlacementShowError::NotReady: return "NOT_READY";
    case PlacementShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case PlacementShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case PlacementShowError::NoConnection: return "NO_CONNECTION";
    case PlacementShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case PlacementShowError::InternalError: return "INTERNAL_ERROR";
    case PlacementShowError::Timeout: return "TIMEOUT";
    case PlacementShowError::Unknown: break;
  }
  return "UNKNOWN";
}

/// Told how initialisation ended. Main thread, from the frame loop.
class PlacementInitListener : public virtual AdListener {
 public:
  /// The network is ready; loads made before now go ahead.
  virtual void OnInitializationComplete() = 0;
  /// The network cannot be used this run; `message` is the network's text.
  virtual void OnInitializationFailed(PlacementInitError error, const std::string& message) = 0;
};

/// Told how one load ended; the id is the placement of that load. Main thread, frame loop.
class PlacementLoadListener : public virtual AdListener {
 public:
  /// The placement has an advert ready to show.
  virtual void OnPlacementAdLoaded(const std::string& placementId) = 0;
  /// The load gave nothing; the placement stays unready until a later load succeeds.
  virtual void OnPlacementAdFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                         const std::string& message) = 0;
};

/// Told how one show goes; the id is the placement of that show. Main thread, frame loop.
class PlacementShowListener : public virtual AdListener {
 public:
  /// The advert is on screen.
  virtual void OnPlacementShowStart(const std::string& placementId) = 0;
  /// The viewer tapped the advert.
  virtual void OnPlacementShowClick(const std::string& placementId) = 0;
  /// The advert left the screen; only Completed means it was watched to the end.
  virtual void OnPlacementShowComplete(const std::string& placementId,
                                       PlacementShowCompletionState state) = 0;
  /// The advert could not be shown at all (nothing loaded, another advert showing, ...).
  virtual void OnPlacementShowFailure(const std::string& placementId, PlacementShowError error,
                                      const std::string& message) = 0;
};

/// Callbacks of one banner load. Kept by the network until one of them fires; a receiver that
/// may be destroyed first guards itself (for instance with its LifeToken).
struct BannerLoadCallbacks {
  /// The banner is loaded (IsBannerLoaded is true from now on).
  std::function<void()> loaded;
  /// The banner did not load; the text is the network's message.
  std::function<void(const std::string& message)> error;
};

/// Callbacks of one banner show; same lifetime rule as BannerLoadCallbacks.
struct BannerShowCallbacks {
  std::function<void()> clicked;
  std::function<void()> hidden;
  std::function<void()> shown;
};

/// An advertising network addressed by placement ids: full-screen adverts that are loaded and
/// shown per placement, and one banner. Every callback arrives later on the main thread from the
/// frame loop, never inside the call that asked for it, and only to a listener still alive.
/// Listeners are not owned; null means the outcome is not reported.
class PlacementAdNetwork {
 public:
  virtual ~PlacementAdNetwork() = default;

  /// Starts the network once per run. Loads asked for before it completes wait for it.
  virtual void Initialize(const std::string& gameId, bool testMode,
                          PlacementInitListener* listener) = 0;
  /// Loads an advert for the placement; the listener hears the outcome of this load.
  virtual void Load(const std::string& placementId, PlacementLoadListener* listener) = 0;
  /// Shows the placement's loaded advert full screen; a shown advert is used up and the
  /// placement needs a new load. The listener hears the show's start, clicks and end, or its
  /// failure.
  virtual void Show(const std::string& placementId, PlacementShowListener* listener) = 0;

  /// Where banners are put from the next show on.
  virtual void SetBannerPosition(BannerPosition position) = 0;
  /// Loads the banner of the placement.
  virtual void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) = 0;
  /// Puts the loaded banner on screen; nothing happens while none is loaded.
  virtual void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) = 0;
  /// Takes the banner off screen; it stays loaded and can be shown again.
  virtual void HideBanner() = 0;
  /// True once a banner load has succeeded.
  virtual bool IsBannerLoaded() const = 0;

  /// Engine frame loop, once a frame after HTTP: delivers the callbacks that are due.
  virtual void Poll() {}
};

}  // namespace rb
