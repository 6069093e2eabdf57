#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rb::test {

/// Sets SDL_AUDIODRIVER for its lifetime, then puts the old value back: SDL reads it when its
/// audio starts, so each test names the driver it wants.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (m_old)
      setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> m_old;
};

/// A driver name SDL has never heard of: opening audio with it fails.
inline constexpr const char* kNoSuchDriver = "rb-no-such-driver";

/// A clip of a sawtooth tone, so the converted sound is not all zeros.
inline std::unique_ptr<AudioClip> Tone(const std::string& name, double seconds, int rate = 22050,
                                       int channels = 1) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  return std::make_unique<AudioClip>(name, rate, channels, std::move(samples));
}

}  // namespace rb::test
