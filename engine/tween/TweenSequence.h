#pragma once
// A handle to a running tween sequence: fades (a property to a value over a time), waits and
// callbacks, played in order from the frame the sequence is made. The sequence lives in the Tweens
// subsystem; a handle to one that has ended (completed, killed, or stopped by a dead target) is
// harmless: its calls do nothing and IsActive() is false.
//
//   Tweens::Sequence()
//       .Append(alpha, 1, 0.5f)      // from the value it has when this step begins
//       .AppendInterval(3)
//       .Append(alpha, 0, 0.5f)
//       .OnComplete([] { ... });
//
// Time carries over from one step to the next, so a sequence takes exactly the sum of its steps
// however the frames fall. A step of zero (or negative) length ends at its first advance with the
// end value written. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"

namespace engine {

class Tweens;

class TweenSequence final {
 public:
  TweenSequence() = default;

  // Tweens `property` from its value at the step's start to `endValue` over `seconds`. A property
  // without getter or setter, or a non-finite value or time, is refused with an error line.
  TweenSequence& Append(const TweenProperty& property, float endValue, float seconds,
                        Ease ease = Ease::Linear);
  // Waits `seconds`.
  TweenSequence& AppendInterval(float seconds);
  // Calls `callback` when the sequence gets there (takes no time).
  TweenSequence& AppendCallback(std::function<void()> callback);
  // Called once when the last step is done (not when killed or stopped by a dead target).
  TweenSequence& OnComplete(std::function<void()> callback);
  // Advance on real frame time instead of scaled game time (the default), so it runs while paused.
  TweenSequence& SetUnscaled(bool unscaled);
  // Ends the sequence silently once `owner` is destroyed (for sequences whose callbacks use it).
  TweenSequence& SetLink(const Object& owner);

  // Ends the sequence now. With `complete`, every remaining step first jumps to its end (values
  // written, callbacks and OnComplete called); without, nothing more is written or called.
  void Kill(bool complete = false);
  [[nodiscard]] bool IsActive() const;

 private:
  friend class Tweens;
  TweenSequence(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

  // A slot of the current Tweens and the serial of the sequence made in it; serials are unique in
  // the process, so a handle never names a later sequence in the same slot (or another Tweens).
  uint32_t index_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace engine
