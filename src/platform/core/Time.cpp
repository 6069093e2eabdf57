#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace rb {

void Time::BeginFrame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  m_frameCount++;
  m_realTime += realDelta;
  m_unscaledDelta = static_cast<float>(realDelta);
  double scaled = std::min(realDelta, kMaxFrameDelta) * m_timeScale;
  m_delta = static_cast<float>(scaled);
  m_gameTime += scaled;
}

bool Time::BeginFixedStep() {
  // Steps are counted, not accumulated, so long runs do not drift: step n covers game time
  // up to n * kFixedStep. The small tolerance lets 0.02 s frames take exactly one step.
  auto due = static_cast<std::int64_t>(std::floor(m_gameTime / kFixedStep + 1e-6));
  if (m_fixedSteps >= due) return false;
  m_fixedSteps++;
  m_fixedTime = static_cast<double>(m_fixedSteps) * kFixedStep;
  m_inFixedStep = true;
  return true;
}

}  // namespace rb
