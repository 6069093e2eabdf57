#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// A one-off burst of sparks from its object (the death effect "Spark"): `count` particles
/// leave the object's position when it wakes, in random directions at `speed`, and fade out
/// over `lifetime`. Data only: the renderer draws them from the fields and startTime(); the
/// particles touch nothing. The object is usually destroyed by whoever spawned it.
class ParticleBurst : public Component {
 public:
  /// Number of particles, 0..kMaxCount.
  int count = 24;
  /// Metres per second each particle leaves at.
  float speed = 3;
  /// Seconds from the burst until the particles are gone.
  float lifetime = 0.6f;
  /// Colour at the start (alpha fades to 0 over the lifetime).
  Color colour{1.0f, 0.82f, 0.3f, 1};
  /// Edge length of one particle's square in metres, at the start.
  float size = 0.08f;
  /// Pull on the particles, metres per second squared, downward (0: they fly straight).
  float gravity = 4;

  static constexpr int kMaxCount = 512;

  /// Game time (Time's game clock, seconds) the burst started: when the component woke.
  double startTime() const { return m_startTime; }
  /// Seconds since the start on `now` (game clock), and whether particles are still visible.
  double Age(double now) const { return now - m_startTime; }
  bool IsAlive(double now) const { return Age(now) < lifetime; }
  /// Seed for the particles' directions, fixed per burst so a replay draws the same sparks.
  unsigned seed() const { return m_seed; }
  /// Restarts the burst at the current game time.
  void Restart();

  void Describe(Fields& f) override;
  /// Negative or out-of-range values.
  std::string CheckData() const override;
  void Awake() override;

 private:
  double m_startTime = 0;
  unsigned m_seed = 0;
};

}  // namespace rb
