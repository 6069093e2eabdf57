#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rb {

class Routines;

/// A timed routine: a C++20 coroutine that waits on game time, frames, the end of a frame
/// or a web request. Created suspended; a component's StartRoutine runs its first step at
/// once and hands it to the engine, which owns it from then on.
class Routine {
 public:
  struct promise_type {
    Routines* routines = nullptr;
    std::uint32_t slot = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

  bool Valid() const { return static_cast<bool>(m_handle); }
  /// Gives up ownership of the coroutine (to the engine's scheduler).
  Handle Release() { return std::exchange(m_handle, {}); }

 private:
  Handle m_handle;
};

/// Names a started routine so that it can be stopped. Stale once the routine has ended.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no routine
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// Waits this many seconds of game time (stands still while the time scale is 0).
struct Seconds {
  // A constructor, not an aggregate: clang 14 has no parenthesised aggregate initialisation.
  constexpr explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's update, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until this frame has been drawn (after every LateUpdate).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Checks `condition` once a frame, after Update, and resumes when it holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace rb
