#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace rb {

class Time;

/// The sandbox networks' pending answers: calls due after some real seconds, run from the
/// networks' frame poll. A call scheduled while due calls run waits for the next poll, so no
/// answer ever arrives inside the request that caused it.
class SandboxSchedule {
 public:
  explicit SandboxSchedule(const Time& time) : m_time(time) {}

  /// Real seconds since launch, as the engine's clock reads at the start of this frame.
  double Now() const;
  /// Runs `fn` from the first poll at least `seconds` (real time, 0 or more) from now.
  void After(double seconds, std::function<void()> fn);
  /// Runs the calls that are due and were scheduled before this call, earliest first (ties in
  /// the order they were scheduled). Engine frame loop only.
  void RunDue();
  /// Calls waiting.
  std::size_t Pending() const { return m_calls.size(); }

 private:
  struct Call {
    double due;
    std::uint64_t order;
    std::function<void()> fn;
  };

  const Time& m_time;
  std::vector<Call> m_calls;
  std::uint64_t m_order = 0;
};

}  // namespace rb
