#include "desktop/window/FramePacer.h"

#include <cmath>

namespace rb {

FramePacer::FramePacer(double frameSeconds, int maxFramesPerTurn)
    : m_frame(frameSeconds), m_maxPerTurn(maxFramesPerTurn < 1 ? 1 : maxFramesPerTurn) {}

void FramePacer::Restart(double now) { m_nextDue = now; }

int FramePacer::FramesDue(double now) {
  const double late = now - m_nextDue + m_frame * kEarlySlack;
  if (late < 0) return 0;
  const double due = std::floor(late / m_frame) + 1;
  if (due > m_maxPerTurn) {
    // Give up on the debt: the next frame is a whole frame after this turn's last one.
    m_dropped += static_cast<long long>(due) - m_maxPerTurn;
    m_nextDue = now + m_frame;
    return m_maxPerTurn;
  }
  m_nextDue += due * m_frame;
  return static_cast<int>(due);
}

}  // namespace rb
