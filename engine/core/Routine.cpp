#include "engine/core/Routine.h"

namespace engine {

namespace {
// Resumes the innermost unfinished routine of a chain; a finished child hands control back to its
// parent in the same step.
void ResumeChain(std::coroutine_handle<detail::RoutinePromise> h) {
  auto& p = h.promise();
  if (p.child) {
    if (!p.child.done()) {
      ResumeChain(p.child);
      if (!p.child.done()) return;
    }
    p.child.destroy();
    p.child = {};
  }
  h.resume();
}

bool Waiting(std::coroutine_handle<detail::RoutinePromise> h, float delta, float unscaledDelta) {
  auto& p = h.promise();
  if (p.child && !p.child.done()) return Waiting(p.child, delta, unscaledDelta);
  if (p.waitSeconds > 0) {
    p.waitSeconds -= p.waitUnscaled ? unscaledDelta : delta;
    if (p.waitSeconds > 0) return true;
    p.waitSeconds = 0;
  }
  return false;
}
}  // namespace

bool Routine::StepHandle(Handle h, float delta, float unscaledDelta) {
  if (!h || h.done()) return false;
  if (!Waiting(h, delta, unscaledDelta)) ResumeChain(h);
  return !h.done();
}

bool Routine::await_ready() {
  // The nested routine takes its first step at once; if that finished it, no frame is waited.
  if (h_ && !h_.done()) h_.resume();
  return Done();
}

void Routine::await_suspend(std::coroutine_handle<detail::RoutinePromise> parent) noexcept {
  parent.promise().child = Release();
}

}  // namespace engine
