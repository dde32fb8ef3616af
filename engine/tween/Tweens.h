#pragma once
// The tween subsystem: runs every tween sequence once per frame, after routines and before
// LateUpdate, on scaled game time unless a sequence asks for real time. At time scale 0 scaled
// sequences make no progress. Sequences start at once: one made during a frame first advances in
// that frame's tween pass (one made inside a tween callback, in the next frame's).
//
// Several sequences may drive the same target; each writes in its turn, in the order they were
// made. See TweenProperty.h for binding a tween to a component's value. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Tweens final : public Subsystem {
 public:
  Tweens();
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The current Tweens (made last and alive), or null.
  [[nodiscard]] static Tweens* Current();
  // A new, empty sequence on the current Tweens. Without one: an error line and a dead handle.
  [[nodiscard]] static TweenSequence Sequence();
  // A sequence of one tween: `property` to `endValue` over `seconds`.
  static TweenSequence To(const TweenProperty& property, float endValue, float seconds,
                          Ease ease = Ease::Linear);
  // Kills every sequence with a tween on `target` (see TweenSequence::Kill); returns how many.
  static int KillTweensOf(Handle target, bool complete = false);

  [[nodiscard]] size_t ActiveCount() const;

  void AfterRoutines(float delta, float unscaledDelta) override;

 private:
  friend class TweenSequence;
  enum class StepKind : uint8_t { Tween, Interval, Callback };
  struct Step {
    StepKind kind = StepKind::Interval;
    TweenProperty property;
    float from = 0;
    float to = 0;
    double duration = 0;
    Ease ease = Ease::Linear;
    std::function<void()> callback;
  };
  struct Slot {
    uint64_t serial = 0;  // 0: free
    std::vector<Step> steps;
    size_t current = 0;
    double elapsed = 0;    // in the current step
    bool started = false;  // the current tween step has read its start value
    bool unscaled = false;
    Handle link;
    std::function<void()> onComplete;
  };

  [[nodiscard]] Slot* Find(uint32_t index, uint64_t serial);
  TweenSequence Make();
  // Runs the slot's steps for `seconds`; false when it ended (and was freed).
  bool Advance(uint32_t index, double seconds);
  void Free(uint32_t index);

  struct Entry {
    uint32_t index;
    uint64_t serial;
  };

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Entry> order_;  // live sequences in the order they were made (stale entries skipped)
  Tweens* previous_ = nullptr;
};

}  // namespace engine
