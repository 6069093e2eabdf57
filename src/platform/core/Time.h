#pragma once

#include <cstdint>

namespace rb {

/// The engine's clocks. Game time is scaled and stands still at time scale 0; real time is not.
/// The engine advances the clocks at the start of every frame; components only read them
/// (and set the time scale).
class Time {
 public:
  /// Length of one physics step, in seconds.
  static constexpr double kFixedStep = 0.02;
  /// At most this many seconds of game time pass in one frame, however long it took.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  /// Scaled seconds of this frame; inside a physics step, the step length.
  float DeltaTime() const { return m_inFixedStep ? static_cast<float>(kFixedStep) : m_delta; }
  /// Seconds of this frame, not scaled.
  float UnscaledDeltaTime() const { return m_unscaledDelta; }
  float FixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  /// Game clock: scaled seconds since launch at the start of this frame (inside a physics
  /// step, the step's own time).
  double GameTime() const { return m_inFixedStep ? m_fixedTime : m_gameTime; }
  /// Real seconds since launch; headless runs count the fixed frame deltas.
  double RealtimeSinceStartup() const { return m_realTime; }
  /// Frames begun since launch (1 during the first frame).
  std::int64_t FrameCount() const { return m_frameCount; }
  float TimeScale() const { return m_timeScale; }
  /// Negative values are taken as 0. Takes effect from the next frame.
  void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
  bool InFixedStep() const { return m_inFixedStep; }

  // Driven by the engine's frame loop.
  void BeginFrame(double realDelta);
  /// True while another physics step is due this frame; advances the step clock.
  bool BeginFixedStep();
  void EndFixedStep() { m_inFixedStep = false; }

 private:
  float m_delta = 0;
  float m_unscaledDelta = 0;
  float m_timeScale = 1;
  double m_gameTime = 0;
  double m_fixedTime = 0;
  std::int64_t m_fixedSteps = 0;
  double m_realTime = 0;
  std::int64_t m_frameCount = 0;
  bool m_inFixedStep = false;
};

}  // namespace rb
