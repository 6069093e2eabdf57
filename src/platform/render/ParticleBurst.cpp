#include "platform/render/ParticleBurst.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace rb {

void ParticleBurst::Restart() {
  m_startTime = engine().time().GameTime();
  // From the frame and the object's slot: a replayed run draws the very same sparks, and the
  // game's own random sequence is left untouched by a purely visual effect.
  const auto frame = static_cast<std::uint64_t>(engine().time().FrameCount());
  const std::uint64_t mixed =
      (frame * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(gameObject().id().index) << 17);
  m_seed = static_cast<unsigned>(mixed ^ (mixed >> 32));
}

void ParticleBurst::Describe(Fields& f) {
  f.Value("count", count);
  f.Value("speed", speed);
  f.Value("lifetime", lifetime);
  f.Value("colour", colour);
  f.Value("size", size);
  f.Value("gravity", gravity);
}

std::string ParticleBurst::CheckData() const {
  if (count < 0 || count > kMaxCount)
    return "count must be 0.." + std::to_string(kMaxCount) + ", not " + std::to_string(count);
  if (!(speed >= 0) || !std::isfinite(speed)) return "speed must be a number >= 0";
  if (!(lifetime > 0) || !std::isfinite(lifetime)) return "lifetime must be a number > 0";
  if (!(size > 0) || !std::isfinite(size)) return "size must be a number > 0";
  if (!std::isfinite(gravity)) return "gravity must be a number";
  return {};
}

void ParticleBurst::Awake() { Restart(); }

}  // namespace rb
