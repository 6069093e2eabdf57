/*
 * Plays a placement advertising network without a real one: requests are answered after configured
 * delays, with configured outcomes. They put work on m_schedule and return, and Poll later runs
 * what is due, so listeners are called from the frame loop. Loads wait for initialisation, a
 * filled load marks its placement in m_ready, and Show spends that mark to open an overlay on the
 * shared AdScreen. While it is open, UpdateShow turns time and presses into click and completion
 * callbacks. The banner is a single slot with its own load, show and hide path.
 */
#include "platform/ads/SandboxPlacementAdNetwork.h"

#include <algorithm>

#include "platform/ads/AdScreen.h"

namespace rb {

namespace {

// The network has one banner.
constexpr std::uint64_t kBannerKey = 1;

ScreenAnchor AnchorOf(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return ScreenAnchor::TopLeft;
    case BannerPosition::TopCenter: return ScreenAnchor::TopCenter;
    case BannerPosition::TopRight: return ScreenAnchor::TopRight;
    case BannerPosition::Center: return ScreenAnchor::Center;
    case BannerPosition::BottomLeft: return ScreenAnchor::BottomLeft;
    case BannerPosition::BottomCenter: return ScreenAnchor::BottomCenter;
    case BannerPosition::BottomRight: return ScreenAnchor::BottomRight;
  }
  return ScreenAnchor::BottomCenter;
}

}  // namespace

SandboxPlacementAdNetwork::SandboxPlacementAdNetwork(const Time& time, AdScreen& screen,
                                                     SandboxNetworkConfig config)
    : m_screen(screen), m_config(std::move(config)), m_schedule(time) {}

// The screen must outlive the network, which clears its overlay and banner here.
SandboxPlacementAdNetwork::~SandboxPlacementAdNetwork() { m_screen.RemoveAll(AdSource::Placement); }

void SandboxPlacementAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                           PlacementInitListener* listener) {
  ListenerRef<PlacementInitListener> ref(listener);
  if (m_init == InitState::Done || m_init == InitState::Failed) {
    // A second call hears the outcome of the first.
    m_schedule.After(0, [this, ref] {
      PlacementInitListener* l = ref.Get();
      if (!l) return;
      if (m_init == InitState::Done)
        l->OnInitializationComplete();
      else
        l->OnInitializationFailed(m_initError, m_initMessage);
    });
    return;
  }
  // Queued before the state test, so a call made while initialisation is running hears the same
  // result; its game id is not looked at.
  m_initListeners.push_back(ref);
  if (m_init == InitState::Starting) return;
  m_init = InitState::Starting;
  if (gameId.empty()) {
    m_schedule.After(m_config.initDelay, [this] {
      FinishInit(false, PlacementInitError::InvalidArgument, "The game id is empty");
    });
  } else if (!m_config.initSucceeds) {
    m_schedule.After(m_config.initDelay, [this] {
      FinishInit(false, PlacementInitError::InternalError,
                 "Initialization failed (sandbox setting)");
    });
  } else {
    m_schedule.After(m_config.initDelay,
                     [this] { FinishInit(true, PlacementInitError::Unknown, ""); });
  }
}

void SandboxPlacementAdNetwork::FinishInit(bool succeeded, PlacementInitError error,
                                           const std::string& message) {
  // The state is settled before anyone is told, so a Load made from inside a callback finds
  // initialisation ended.
  m_init = succeeded ? InitState::Done : InitState::Failed;
  m_initError = error;
  m_initMessage = message;
  const auto listeners = std::move(m_initListeners);
  m_initListeners.clear();
  for (const auto& ref : listeners) {
    // Looked up just before each call, because an earlier listener may have destroyed this one.
    PlacementInitListener* l = ref.Get();
    if (!l) continue;
    if (succeeded)
      l->OnInitializationComplete();
    else
      l->OnInitializationFailed(error, message);
  }
  // Listeners come before waiting loads, and a Load made inside one of them starts at once, ahead
  // of those queued here.
  const auto waiting = std::move(m_afterInit);
  m_afterInit.clear();
  for (const auto& start : waiting) start(succeeded);
}

// Runs `start` inside the call once initialisation has ended, either way, so a `start` function
// must schedule its callbacks rather than make them directly.
void SandboxPlacementAdNetwork::AfterInit(std::function<void(bool)> start) {
  if (m_init == InitState::Done || m_init == InitState::Failed)
    start(m_init == InitState::Done);
  else
    m_afterInit.push_back(std::move(start));
}

void SandboxPlacementAdNetwork::Load(const std::string& placementId,
                                     PlacementLoadListener* listener) {
  ListenerRef<PlacementLoadListener> ref(listener);
  // The load delay counts from the end of initialisation: with the default 0.1 and 0.5 seconds, a
  // load asked for right after Initialize is ready about 0.6 seconds later.
  AfterInit([this, placementId, ref](bool initialized) {
    if (initialized) {
      StartLoad(placementId, ref);
      return;
    }
    m_schedule.After(0, [placementId, ref] {
      if (PlacementLoadListener* l = ref.Get())
        l->OnPlacementAdFailedToLoad(placementId, PlacementLoadError::InitializeFailed,
                                     "The network failed to initialize");
    });
  });
}

void SandboxPlacementAdNetwork::StartLoad(const std::string& placementId,
                                          ListenerRef<PlacementLoadListener> listener) {
  if (placementId.empty()) {
    m_schedule.After(0, [listener] {
      if (PlacementLoadListener* l = listener.Get())
        l->OnPlacementAdFailedToLoad("", PlacementLoadError::InvalidArgument,
                                     "The placement id is empty");
    });
    return;
  }
  const SandboxAdBehaviour& behaviour = m_config.For(placementId);
  m_schedule.After(behaviour.loadDelay, [this, placementId, listener, fill = behaviour.fill] {
    if (fill) {
      // Marked ready even if the listener is gone, and before the callback, so the listener can
      // call Show straight from it. Loading twice still gives one show, since Show erases the
      // mark.
      m_ready.insert(placementId);
      if (PlacementLoadListener* l = listener.Get()) l->OnPlacementAdLoaded(placementId);
    } else if (PlacementLoadListener* l = listener.Get()) {
      l->OnPlacementAdFailedToLoad(placementId, PlacementLoadError::NoFill,
                                   "No fill for placement " + placementId);
    }
  });
}

void SandboxPlacementAdNetwork::FailShow(const std::string& placementId,
                                         ListenerRef<PlacementShowListener> listener,
                                         PlacementShowError error, std::string message) {
  m_schedule.After(0, [placementId, listener, error, message = std::move(message)] {
    if (PlacementShowListener* l = listener.Get())
      l->OnPlacementShowFailure(placementId, error, message);
  });
}

void SandboxPlacementAdNetwork::Show(const std::string& placementId,
                                     PlacementShowListener* listener) {
  ListenerRef<PlacementShowListener> ref(listener);
  if (m_init != InitState::Done)
    return FailShow(placementId, ref, PlacementShowError::NotInitialized,
                    "The network is not initialized");
  if (!m_ready.contains(placementId))
    return FailShow(placementId, ref, PlacementShowError::NotReady,
                    "Placement " + placementId + " is not ready");
  // Any overlay blocks the show, the other network's included. This refusal leaves the placement
  // ready, so it can be tried again without a new load.
  if (m_screen.Overlay())
    return FailShow(placementId, ref, PlacementShowError::AlreadyShowing,
                    "Another advertisement is on show");
  // The advert is used up by the attempt, whether or not it plays.
  m_ready.erase(placementId);
  const SandboxAdBehaviour& behaviour = m_config.For(placementId);
  if (behaviour.show == SandboxShowOutcome::Fail)
    return FailShow(placementId, ref, PlacementShowError::VideoPlayerError,
                    "The video could not be played (sandbox setting)");

  ActiveShow show;
  show.key = m_nextShow++;
  show.placementId = placementId;
  show.listener = ref;
  show.behaviour = behaviour;
  show.openedAt = m_schedule.Now();
  AdOverlay overlay;
  overlay.source = AdSource::Placement;
  overlay.key = show.key;
  overlay.adId = placementId;
  overlay.rewarded = behaviour.rewarded;
  overlay.length = behaviour.length;
  // Cannot be refused: Overlay() was null above and nothing has opened one since.
  m_screen.OpenOverlay(std::move(overlay));
  m_show = std::move(show);
  m_schedule.After(0, [placementId, ref] {
    if (PlacementShowListener* l = ref.Get()) l->OnPlacementShowStart(placementId);
  });
}

void SandboxPlacementAdNetwork::UpdateShow() {
  if (!m_show) return;
  AdOverlay* overlay = m_screen.OverlayOf(AdSource::Placement, m_show->key);
  // The screen no longer holds this show, so it is dropped without a completion callback.
  if (!overlay) {
    m_show.reset();
    return;
  }
  const double elapsed = m_schedule.Now() - m_show->openedAt;
  // Only the displayed value is capped: at 5.2 seconds of a 5 second advert it reads 5, leaving
  // Remaining at 0.
  overlay->elapsed = std::min(elapsed, overlay->length);
  const std::string id = m_show->placementId;
  const ListenerRef<PlacementShowListener> listener = m_show->listener;
  // Three taps since the last frame become three callbacks and the count returns to 0. This is
  // done before the end is decided, so taps in the last frame are reported too.
  for (; overlay->clicks > 0; overlay->clicks--) {
    m_schedule.After(0, [id, listener] {
      if (PlacementShowListener* l = listener.Get()) l->OnPlacementShowClick(id);
    });
  }

  // A reference into m_show, not to be used after the reset below.
  const SandboxAdBehaviour& behaviour = m_show->behaviour;
  const bool skips = behaviour.show == SandboxShowOutcome::Skip;
  // skipAfter 2 with length 5 ends at 2; skipAfter 8 ends at 5 and still counts as Skipped.
  const double end = skips ? std::min(behaviour.skipAfter, behaviour.length) : behaviour.length;
  PlacementShowCompletionState state;
  // Reaching the end counts before a press in the same frame: the advert was watched.
  if (elapsed >= end)
    state = skips ? PlacementShowCompletionState::Skipped
            : behaviour.show == SandboxShowOutcome::Unknown
                ? PlacementShowCompletionState::Unknown
                : PlacementShowCompletionState::Completed;
  else if (overlay->closePressed)
    state = PlacementShowCompletionState::Skipped;
  else
    return;

  // Closing needs the key, so it precedes the reset. Both come before the completion callback, so
  // a listener can show another placement from it.
  m_screen.CloseOverlay(AdSource::Placement, m_show->key);
  m_show.reset();
  m_schedule.After(0, [id, listener, state] {
    if (PlacementShowListener* l = listener.Get()) l->OnPlacementShowComplete(id, state);
  });
}

void SandboxPlacementAdNetwork::SetBannerPosition(BannerPosition position) {
  m_bannerPosition = position;
  // Putting the banner again under the same key moves it rather than adding a second.
  if (m_banner.visible) PutBanner();
}

void SandboxPlacementAdNetwork::LoadBanner(const std::string& placementId,
                                           BannerLoadCallbacks callbacks) {
  // mutable lets the lambda move the callbacks out, which works because each start function runs
  // once.
  AfterInit([this, placementId, callbacks = std::move(callbacks)](bool initialized) mutable {
    if (initialized) {
      StartBannerLoad(placementId, std::move(callbacks));
      return;
    }
    m_schedule.After(0, [error = std::move(callbacks.error)] {
      if (error) error("The network failed to initialize");
    });
  });
}

void SandboxPlacementAdNetwork::StartBannerLoad(const std::string& placementId,
                                                BannerLoadCallbacks callbacks) {
  const SandboxAdBehaviour& behaviour = m_config.For(placementId);
  m_schedule.After(behaviour.loadDelay,
                   [this, placementId, fill = behaviour.fill, callbacks = std::move(callbacks)] {
                     if (!fill) {
                       if (callbacks.error)
                         callbacks.error("No fill for banner placement " + placementId);
                       return;
                     }
                     // A successful load takes over the single slot, so ShowBanner with an
                     // earlier, different id then does nothing; a failed one leaves the earlier
                     // banner loaded.
                     m_banner.placementId = placementId;
                     m_banner.loaded = true;
                     if (callbacks.loaded) callbacks.loaded();
                   });
}

void SandboxPlacementAdNetwork::ShowBanner(const std::string& placementId,
                                           BannerShowCallbacks callbacks) {
  if (!m_banner.loaded || m_banner.placementId != placementId) return;
  m_banner.visible = true;
  m_banner.callbacks = std::move(callbacks);
  PutBanner();
  m_schedule.After(0, [shown = m_banner.callbacks.shown] {
    if (shown) shown();
  });
}

void SandboxPlacementAdNetwork::HideBanner() {
  // Hiding twice reports `hidden` once.
  if (!m_banner.visible) return;
  m_banner.visible = false;
  m_screen.RemoveBanner(AdSource::Placement, kBannerKey);
  m_schedule.After(0, [hidden = m_banner.callbacks.hidden] {
    if (hidden) hidden();
  });
}

void SandboxPlacementAdNetwork::PutBanner() {
  AdBanner banner;
  banner.source = AdSource::Placement;
  banner.key = kBannerKey;
  banner.adId = m_banner.placementId;
  banner.anchor = AnchorOf(m_bannerPosition);
  m_screen.PutBanner(std::move(banner));
}

void SandboxPlacementAdNetwork::Poll() {
  // Runs before RunDue, so that the callbacks it queues without delay can go out in the same
  // frame.
  UpdateShow();
  m_schedule.RunDue();
}

}  // namespace rb
