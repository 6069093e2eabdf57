#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rb {

class Component;
class Log;
class Time;

/// The engine's scheduler of routines and scheduled calls. Everything runs on game time
/// from the frame loop; nothing here runs on its own.
class Routines {
 public:
  Routines(Time& time, Log& log) : m_time(time), m_log(log) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  /// Takes the routine, runs its first step now, and ties it to `owner`.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Ends the routine (its locals are destroyed); a running routine ends at its next wait.
  void Stop(RoutineHandle handle);
  /// Ends every routine `owner` has; for destroy and deactivation.
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  /// A routine ended by an exception that escaped it: one error line.
  void ReportEscapedException(const char* what);
  std::size_t Count() const { return m_live; }

  void Invoke(Component& owner, double delay, double period, std::function<void()> fn);
  void CancelInvokes(Component& owner);

  /// Frame loop: routines waiting on frames, seconds or conditions, then scheduled calls due.
  void ResumeUpdate();
  /// Frame loop: routines waiting for the end of the frame.
  void ResumeEndOfFrame();

  // Called by the awaitables.
  void WaitSeconds(std::uint32_t slot, double seconds);
  void WaitFrame(std::uint32_t slot);
  void WaitEndOfFrame(std::uint32_t slot);
  void WaitCondition(std::uint32_t slot, std::function<bool()> condition);

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t ownerIndex = 0;  // position in the owner's list, for O(1) removal
    bool running = false;
    bool stopRequested = false;
  };
  struct Waiter {
    std::uint32_t slot;
    std::uint32_t generation;
    std::int64_t frame;  // frame it began waiting in: never resumed in that same pass
  };
  struct TimedWaiter {
    double wake;
    std::uint64_t order;
    Waiter waiter;
    bool operator>(const TimedWaiter& o) const {
      return wake != o.wake ? wake > o.wake : order > o.order;
    }
  };
  struct ConditionWaiter {
    Waiter waiter;
    std::function<bool()> condition;
  };
  struct Call {
    double due;
    std::uint64_t order;
    Handle<Component> owner;
    std::uint32_t epoch;  // the owner's invoke epoch when scheduled; stale after CancelInvokes
    double period;        // < 0: once
    std::int64_t frame;
    std::function<void()> fn;
    bool operator>(const Call& o) const { return due != o.due ? due > o.due : order > o.order; }
  };

  Waiter MakeWaiter(std::uint32_t slot) const;
  bool Current(const Waiter& w) const;
  void Resume(std::uint32_t slot);
  void Free(std::uint32_t slot);

  Time& m_time;
  Log& m_log;
  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_freeSlots;
  std::size_t m_live = 0;
  std::uint64_t m_order = 0;
  std::vector<Waiter> m_frameWaiters;
  std::vector<Waiter> m_endOfFrameWaiters;
  std::vector<ConditionWaiter> m_conditionWaiters;
  std::priority_queue<TimedWaiter, std::vector<TimedWaiter>, std::greater<>> m_timed;
  std::priority_queue<Call, std::vector<Call>, std::greater<>> m_calls;
  std::vector<Waiter> m_scratch;
  // Waits begun while the timed waiters are being resumed go here, then onto the heap, so a
  // routine that waits again is not pushed, popped and pushed back in the same pass.
  bool m_resumingTimed = false;
  std::vector<TimedWaiter> m_laterTimed;
};

}  // namespace rb
