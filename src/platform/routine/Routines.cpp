/*
 * Schedules coroutines and delayed calls for components. Start puts a coroutine in a slot and runs
 * its first step; each co_await then files a waiter under that slot, and ResumeUpdate or
 * ResumeEndOfFrame later resumes it. Waiters are not removed when a routine stops: they carry the
 * slot's generation, and Current skips those that no longer match. Frame numbers stored with
 * waiters and calls decide which pass may first act on them.
 */
#include "platform/routine/Routines.h"

#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace rb {

namespace {
// Start fills in the promise's scheduler and slot before the first resume, so even a co_await in
// the first step finds them.
Routines* CurrentScheduler(Routine::Handle h) { return h.promise().routines; }
}  // namespace

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a routine that does anyway ends here, reported once.
  if (!routines) return;
  // Rethrows the exception in flight to learn its type. Returning normally takes the coroutine to
  // its final suspend point, where Resume sees done() and frees the slot.
  try {
    throw;
  } catch (const std::exception& e) {
    routines->ReportEscapedException(e.what());
  } catch (...) {
    routines->ReportEscapedException("unknown exception");
  }
}

void Routines::ReportEscapedException(const char* what) {
  m_log.Error(std::string("Routine ended by an exception: ") + what);
}

void Seconds::await_suspend(Routine::Handle h) const {
  CurrentScheduler(h)->WaitSeconds(h.promise().slot, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
  CurrentScheduler(h)->WaitFrame(h.promise().slot);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  CurrentScheduler(h)->WaitEndOfFrame(h.promise().slot);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  CurrentScheduler(h)->WaitCondition(h.promise().slot, condition);
}

Routines::~Routines() {
  for (Slot& s : m_slots)
    if (s.handle) s.handle.destroy();
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t slot;
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_slots.size());
    m_slots.push_back({});
  }
  Slot& s = m_slots[slot];
  s.handle = h;
  s.owner = &owner;
  // Start and Free both advance the generation: a first routine gets 1, Free makes it 2, and the
  // next routine in that slot gets 3, so old handles and waiters stop matching. Zero is skipped on
  // wrap-around because it means "no routine".
  if (++s.generation == 0) s.generation = 1;
  s.running = false;
  s.stopRequested = false;
  s.ownerIndex = static_cast<std::uint32_t>(owner.m_routines.size());
  owner.m_routines.push_back(slot);
  h.promise().routines = this;
  h.promise().slot = slot;
  m_live++;
  // Built before Resume, because the routine may finish in its first step. Free has then advanced
  // the generation and the caller receives a handle that is already stale.
  RoutineHandle handle{slot, s.generation};
  Resume(slot);
  return handle;
}

void Routines::Resume(std::uint32_t slot) {
  Routine::Handle h = m_slots[slot].handle;
  m_slots[slot].running = true;
  h.resume();
  // m_slots may have grown while the routine ran; index again.
  Slot& s = m_slots[slot];
  s.running = false;
  // A stop asked for while the routine was running is carried out here, once it has suspended,
  // since a running coroutine's frame must not be destroyed.
  if (h.done() || s.stopRequested) Free(slot);
}

void Routines::Free(std::uint32_t slot) {
  Slot& s = m_slots[slot];
  Routine::Handle h = s.handle;
  Component* owner = s.owner;
  // Unlink from the owner first: destroying the frame may run destructors that call back in.
  auto& list = owner->m_routines;
  // Removes by swapping with the last entry. With owner list [4, 7, 9], freeing slot 4 gives [9,
  // 7] and slot 9 takes over index 0. Every entry's ownerIndex must match its position for this to
  // work.
  std::uint32_t last = list.back();
  list[s.ownerIndex] = last;
  m_slots[last].ownerIndex = s.ownerIndex;
  list.pop_back();
  s.handle = {};
  s.owner = nullptr;
  if (++s.generation == 0) s.generation = 1;
  m_freeSlots.push_back(slot);
  m_live--;
  h.destroy();
}

void Routines::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = m_slots[handle.slot];
  if (s.running)
    s.stopRequested = true;
  else
    Free(handle.slot);
}

void Routines::StopAll(Component& owner) {
  // Copy: Free edits the owner's list.
  std::vector<std::uint32_t> slots = owner.m_routines;
  for (std::uint32_t slot : slots) {
    Slot& s = m_slots[slot];
    // Destroying one frame can run code that ends or replaces other routines in the copied list,
    // so each slot is checked again.
    if (!s.handle || s.owner != &owner) continue;
    if (s.running)
      s.stopRequested = true;
    else
      Free(slot);
  }
}

bool Routines::IsRunning(RoutineHandle handle) const {
  return handle.generation != 0 && handle.slot < m_slots.size() &&
         m_slots[handle.slot].generation == handle.generation && m_slots[handle.slot].handle &&
         !m_slots[handle.slot].stopRequested;
}

Routines::Waiter Routines::MakeWaiter(std::uint32_t slot) const {
  return {slot, m_slots[slot].generation, m_time.FrameCount()};
}

bool Routines::Current(const Waiter& w) const {
  const Slot& s = m_slots[w.slot];
  return s.generation == w.generation && s.handle && !s.stopRequested;
}

void Routines::WaitSeconds(std::uint32_t slot, double seconds) {
  // The wake time is in game time, so it is not reached while game time stands still. A wait begun
  // during the timed pass is held in m_laterTimed until that pass has emptied the queue of due
  // entries.
  TimedWaiter t{m_time.GameTime() + seconds, m_order++, MakeWaiter(slot)};
  if (m_resumingTimed)
    m_laterTimed.push_back(t);
  else
    m_timed.push(t);
}

void Routines::WaitFrame(std::uint32_t slot) { m_frameWaiters.push_back(MakeWaiter(slot)); }

void Routines::WaitEndOfFrame(std::uint32_t slot) {
  m_endOfFrameWaiters.push_back(MakeWaiter(slot));
}

void Routines::WaitCondition(std::uint32_t slot, std::function<bool()> condition) {
  m_conditionWaiters.push_back({MakeWaiter(slot), std::move(condition)});
}

void Routines::ResumeUpdate() {
  const std::int64_t frame = m_time.FrameCount();
  const double now = m_time.GameTime();

  // Frame waiters: take the list as it is now; routines that wait again go to a new list.
  m_scratch.clear();
  m_scratch.swap(m_frameWaiters);
  for (const Waiter& w : m_scratch) {
    if (!Current(w)) continue;
    // A wait begun in frame 10 is kept while the count is 10 and resumed in frame 11.
    if (w.frame >= frame) {
      m_frameWaiters.push_back(w);
      continue;
    }
    Resume(w.slot);
  }

  // Timed waiters, earliest first. Those that began waiting this frame wait at least a frame.
  std::vector<TimedWaiter> notYet;
  m_resumingTimed = true;
  while (!m_timed.empty() && m_timed.top().wake <= now) {
    TimedWaiter t = m_timed.top();
    m_timed.pop();
    if (!Current(t.waiter)) continue;
    // Set aside, because an entry pushed straight back would still be due and the loop would pop
    // it again without end.
    if (t.waiter.frame >= frame) {
      notYet.push_back(t);
      continue;
    }
    Resume(t.waiter.slot);
  }
  m_resumingTimed = false;
  for (const TimedWaiter& t : notYet) m_timed.push(t);
  for (const TimedWaiter& t : m_laterTimed) m_timed.push(t);
  m_laterTimed.clear();

  if (!m_conditionWaiters.empty()) {
    std::vector<ConditionWaiter> waiting;
    waiting.swap(m_conditionWaiters);
    for (ConditionWaiter& c : waiting) {
      if (!Current(c.waiter)) continue;
      if (c.waiter.frame < frame && c.condition())
        Resume(c.waiter.slot);
      else
        m_conditionWaiters.push_back(std::move(c));
    }
  }

  // Scheduled calls due by now, in due order.
  std::vector<Call> again;
  while (!m_calls.empty() && m_calls.top().due <= now) {
    // top() gives only const access, so the cast is needed to move the function out; the entry is
    // popped at once. With the call out of the queue, `fn` may schedule others.
    Call call = std::move(const_cast<Call&>(m_calls.top()));
    m_calls.pop();
    Component* owner = call.owner.Get();
    if (!owner || owner->m_dead || owner->m_invokeEpoch != call.epoch) continue;
    if (call.frame >= frame) {
      again.push_back(std::move(call));
      continue;
    }
    call.fn();
    // Looked up again because `fn` may have destroyed its owner or cancelled its calls. A negative
    // period means the call runs once. Repeats count from the due time, not from when the call
    // ran: due at 1.0 with period 0.5 and run at 1.1, it is next due at 1.5.
    owner = call.owner.Get();
    if (call.period >= 0 && owner && !owner->m_dead && owner->m_invokeEpoch == call.epoch) {
      // A zero period would repeat forever within one frame; it repeats once a frame instead.
      call.due += call.period;
      call.frame = frame;
      call.order = m_order++;
      again.push_back(std::move(call));
    }
  }
  for (Call& c : again) m_calls.push(std::move(c));
}

void Routines::ResumeEndOfFrame() {
  const std::int64_t frame = m_time.FrameCount();
  m_scratch.clear();
  m_scratch.swap(m_endOfFrameWaiters);
  // A routine that waits for the end of the frame again during this pass waits for the next.
  for (const Waiter& w : m_scratch) {
    if (!Current(w)) continue;
    // The test is > here, not >= as in ResumeUpdate, so a wait begun in frame 10 ends in frame
    // 10's own pass.
    if (w.frame > frame) {
      m_endOfFrameWaiters.push_back(w);
      continue;
    }
    Resume(w.slot);
  }
}

void Routines::Invoke(Component& owner, double delay, double period, std::function<void()> fn) {
  m_calls.push({m_time.GameTime() + (delay < 0 ? 0 : delay), m_order++, Handle<Component>(&owner),
                owner.m_invokeEpoch, period, m_time.FrameCount(), std::move(fn)});
}

// Queued calls stay in the queue; their stored epoch no longer matches, so ResumeUpdate drops them
// when they fall due. Calls made after this carry the new epoch and run.
void Routines::CancelInvokes(Component& owner) { owner.m_invokeEpoch++; }

}  // namespace rb
