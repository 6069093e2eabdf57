#include "platform/ads/SandboxSchedule.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace rb {

double SandboxSchedule::Now() const { return m_time.RealtimeSinceStartup(); }

void SandboxSchedule::After(double seconds, std::function<void()> fn) {
  m_calls.push_back({Now() + std::max(0.0, seconds), m_order++, std::move(fn)});
}

void SandboxSchedule::RunDue() {
  const double now = Now();
  std::vector<Call> due;
  std::vector<Call> later;
  for (Call& c : m_calls) (c.due <= now ? due : later).push_back(std::move(c));
  m_calls = std::move(later);
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Calls made by these may schedule more; they land in m_calls for a later poll.
  for (Call& c : due) c.fn();
}

}  // namespace rb
