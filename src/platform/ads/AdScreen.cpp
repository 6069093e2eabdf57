/*
 * Keeps one full-screen advert and a list of banners, and records presses as plain data for the
 * owning network to collect. Source and key together identify an entry, so the two networks can
 * use equal key numbers without touching each other's adverts. Opening never replaces an advert on
 * show, while putting up a banner does replace one with the same identity.
 */
#include "platform/ads/AdScreen.h"

#include <algorithm>

namespace rb {

double AdScreen::Remaining() const {
  if (!m_open) return 0;
  return std::max(0.0, m_overlay.length - m_overlay.elapsed);
}

bool AdScreen::PressClose() {
  if (!m_open) return false;
  m_overlay.closePressed = true;
  return true;
}

bool AdScreen::PressAdvert() {
  if (!m_open) return false;
  m_overlay.clicks++;
  return true;
}

bool AdScreen::ShowsBanner(AdSource source) const {
  return std::any_of(m_banners.begin(), m_banners.end(),
                     [source](const AdBanner& b) { return b.source == source; });
}

bool AdScreen::OpenOverlay(AdOverlay overlay) {
  if (m_open) return false;
  m_overlay = std::move(overlay);
  m_open = true;
  return true;
}

AdOverlay* AdScreen::OverlayOf(AdSource source, std::uint64_t key) {
  // The key keeps a network from reaching a later show with a key left from an earlier one.
  return m_open && m_overlay.source == source && m_overlay.key == key ? &m_overlay : nullptr;
}

void AdScreen::CloseOverlay(AdSource source, std::uint64_t key) {
  if (!OverlayOf(source, key)) return;
  m_open = false;
  m_overlay = {};
}

void AdScreen::PutBanner(AdBanner banner) {
  // Replacing in place keeps the banner's position in the oldest-first order.
  for (AdBanner& b : m_banners) {
    if (b.source == banner.source && b.key == banner.key) {
      b = std::move(banner);
      return;
    }
  }
  m_banners.push_back(std::move(banner));
}

void AdScreen::RemoveBanner(AdSource source, std::uint64_t key) {
  std::erase_if(m_banners, [&](const AdBanner& b) { return b.source == source && b.key == key; });
}

void AdScreen::RemoveAll(AdSource source) {
  std::erase_if(m_banners, [source](const AdBanner& b) { return b.source == source; });
  if (m_open && m_overlay.source == source) {
    m_open = false;
    m_overlay = {};
  }
}

}  // namespace rb
