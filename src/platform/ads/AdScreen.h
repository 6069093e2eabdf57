#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

/// Which network put something on screen.
enum class AdSource { Placement, Unit };

/// Where on the screen a banner is anchored.
enum class ScreenAnchor {
  TopLeft,
  TopCenter,
  TopRight,
  Center,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// The full-screen advertisement on show: what a front end draws over the game (the advert, a
/// countdown, a close button) and what a viewer's presses change.
struct AdOverlay {
  AdSource source = AdSource::Placement;
  /// Which show of its network this is.
  std::uint64_t key = 0;
  /// Placement or ad-unit id.
  std::string adId;
  /// True for an advert that grants a reward when watched to the end.
  bool rewarded = false;
  /// Seconds the advert runs (real time).
  double length = 0;
  /// Seconds it has been on screen, kept by its network once a frame.
  double elapsed = 0;
  /// The close button was pressed; its network ends the show in the next frame.
  bool closePressed = false;
  /// Taps on the advert not yet reported by its network.
  int clicks = 0;
};

/// A banner on screen.
struct AdBanner {
  AdSource source = AdSource::Placement;
  /// Which banner of its network this is.
  std::uint64_t key = 0;
  /// Placement or ad-unit id.
  std::string adId;
  ScreenAnchor anchor = ScreenAnchor::BottomLeft;
  /// Size in density-independent pixels.
  int width = 320;
  int height = 50;
};

/// What the sandbox advertising networks hold on screen: at most one full-screen advertisement
/// and any number of banners (both networks' banners can be up at once). Plain state, held by the
/// engine: a front end draws it, a viewer or a scenario script presses it, and the networks
/// turn presses into callbacks from their own frame poll, never from inside a press.
class AdScreen {
 public:
  /// The advertisement on show, or nullptr.
  const AdOverlay* Overlay() const { return m_open ? &m_overlay : nullptr; }
  /// Seconds left on the countdown; 0 without an advertisement.
  double Remaining() const;
  /// The close button. A rewarded advertisement closed before its end grants nothing. False
  /// when nothing is on show.
  bool PressClose();
  /// A tap on the advertisement. False when nothing is on show.
  bool PressAdvert();
  /// Banners on screen, oldest first.
  const std::vector<AdBanner>& Banners() const { return m_banners; }
  /// True when a banner of the network is on screen.
  bool ShowsBanner(AdSource source) const;

  // For the networks.
  /// Puts an advertisement on screen; false (and nothing changes) while another is on show.
  bool OpenOverlay(AdOverlay overlay);
  /// The advertisement on show when it is this network's show, else nullptr.
  AdOverlay* OverlayOf(AdSource source, std::uint64_t key);
  /// Takes the advertisement of that show off screen; nothing when another is on show.
  void CloseOverlay(AdSource source, std::uint64_t key);
  /// Puts a banner up, replacing the one with the same source and key.
  void PutBanner(AdBanner banner);
  /// Takes a banner down; nothing when it is not up.
  void RemoveBanner(AdSource source, std::uint64_t key);
  /// Clears everything a network put up (when it is replaced).
  void RemoveAll(AdSource source);

 private:
  AdOverlay m_overlay;
  bool m_open = false;
  std::vector<AdBanner> m_banners;
};

}  // namespace rb
