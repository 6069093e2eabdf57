#pragma once

namespace rb {

/// Decides when the window steps the simulation. The game's rules count frames, so it always
/// advances in whole frames of a fixed length (1/60 s), never at the display's rate: a
/// 144 Hz display draws no more game frames a second than a 50 Hz one, it only waits less.
///
/// Pure clock arithmetic, fed the clock's time in seconds; the caller steps, draws, sleeps.
/// When drawing falls behind, at most `maxFramesPerTurn` frames are stepped per turn and the
/// rest of the debt is dropped: the game then runs slower than real time instead of stepping
/// ever more frames to catch up (each of which makes the next turn later still).
class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kMaxFramesPerTurn = 4;
  /// A frame that falls due this close ahead of the clock counts as due now, so a vsynced
  /// swap that returns a little early does not turn 1, 1, 1 into 0, 2, 1.
  static constexpr double kEarlySlack = 0.25;  // of a frame

  explicit FramePacer(double frameSeconds = kFrameSeconds,
                      int maxFramesPerTurn = kMaxFramesPerTurn);

  /// Starts counting at `now`: the first frame is due at once.
  void Restart(double now);
  /// Frames to step at clock time `now` (0 .. maxFramesPerTurn); counts them as stepped.
  /// Call Restart first; a clock that runs backwards steps nothing.
  int FramesDue(double now);
  /// Clock time at which the next frame falls due (what to sleep until when 0 were due).
  double NextDue() const { return m_nextDue; }
  /// Frames of debt dropped so far because drawing could not keep up.
  long long DroppedFrames() const { return m_dropped; }

 private:
  double m_frame;
  int m_maxPerTurn;
  double m_nextDue = 0;
  long long m_dropped = 0;
};

}  // namespace rb
