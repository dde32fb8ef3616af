#pragma once
// Routines: C++20 coroutines owned by a component and stepped once per frame.
//
//   engine::Routine Pull() {
//     while (!done) { Step(); co_await engine::NextFrame{}; }
//   }
//   StartRoutine(Pull());   // the first step runs inside this call
//
// A routine ends when it returns, when it is stopped, or with its component's object
// (deactivation or destruction). `co_await OtherRoutine()` runs a nested routine to its end.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Routine;

namespace detail {
struct RoutinePromise {
  std::coroutine_handle<RoutinePromise> child;  // nested routine being awaited
  float waitSeconds = 0;                        // remaining wait before the next resume
  bool waitUnscaled = false;

  RoutinePromise() = default;
  RoutinePromise(const RoutinePromise&) = delete;
  RoutinePromise& operator=(const RoutinePromise&) = delete;
  // A routine ended (stopped, or its owner gone) while it awaits a nested one takes that with it.
  ~RoutinePromise() {
    if (child) child.destroy();
  }

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }
};
}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(h_); }
  [[nodiscard]] bool Done() const { return !h_ || h_.done(); }
  // Runs one step: waits count down by `delta` (scaled) or `unscaledDelta`; otherwise the innermost
  // awaited routine resumes. Returns true while the routine has more to do.
  bool Step(float delta, float unscaledDelta) { return StepHandle(h_, delta, unscaledDelta); }
  // The same on a raw handle, for owners whose Routine object may move while the step runs.
  static bool StepHandle(Handle h, float delta, float unscaledDelta);
  [[nodiscard]] Handle Peek() const { return h_; }

  // Awaiting a routine from another routine: it takes its first step now, then runs to its end.
  bool await_ready();
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> parent) noexcept;
  void await_resume() noexcept {}

  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

// Waits at least this long, in scaled time (or unscaled when asked); 0 waits one frame.
struct WaitSeconds {
  float seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept {
    h.promise().waitSeconds = seconds;
    h.promise().waitUnscaled = unscaled;
  }
  void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

}  // namespace engine
