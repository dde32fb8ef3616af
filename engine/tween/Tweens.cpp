#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

Tweens* gCurrent = nullptr;
uint64_t gLastSerial = 0;

// Frame deltas are floats: 25 frames of 0.02f fall a hair short of 0.5 s. A step counts as done
// within a microsecond of its end so such a fade still ends on its 25th frame.
constexpr double kEndTolerance = 1e-6;

}  // namespace

Tweens::Tweens() : previous_(gCurrent) {
  slots_.reserve(32);
  order_.reserve(32);
  gCurrent = this;
}

Tweens::~Tweens() {
  if (gCurrent == this) gCurrent = previous_;
}

Tweens* Tweens::Current() { return gCurrent; }

TweenSequence Tweens::Sequence() {
  if (!gCurrent) {
    Log::Error("Tweens: no tween subsystem; the sequence does nothing");
    return {};
  }
  return gCurrent->Make();
}

TweenSequence Tweens::To(const TweenProperty& property, float endValue, float seconds, Ease ease) {
  TweenSequence s = Sequence();
  s.Append(property, endValue, seconds, ease);
  return s;
}

int Tweens::KillTweensOf(Handle target, bool complete) {
  if (!gCurrent || target.generation == 0) return 0;
  int killed = 0;
  // Kill(complete) runs callbacks that may add sequences, so walk a snapshot of the order.
  const size_t n = gCurrent->order_.size();
  for (size_t i = 0; i < n && i < gCurrent->order_.size(); ++i) {
    const Entry e = gCurrent->order_[i];
    const Slot* slot = gCurrent->Find(e.index, e.serial);
    if (!slot) continue;
    const bool drives = std::any_of(slot->steps.begin(), slot->steps.end(), [target](const Step& s) {
      return s.kind == StepKind::Tween && s.property.target == target;
    });
    if (drives) {
      TweenSequence(e.index, e.serial).Kill(complete);
      ++killed;
    }
  }
  return killed;
}

size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.serial != 0; }));
}

Tweens::Slot* Tweens::Find(uint32_t index, uint64_t serial) {
  if (serial == 0 || index >= slots_.size() || slots_[index].serial != serial) return nullptr;
  return &slots_[index];
}

TweenSequence Tweens::Make() {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.serial = ++gLastSerial;
  s.current = 0;
  s.elapsed = 0;
  s.started = false;
  s.unscaled = false;
  s.link = {};
  order_.push_back({index, s.serial});
  return TweenSequence(index, s.serial);
}

void Tweens::Free(uint32_t index) {
  Slot& s = slots_[index];
  s.serial = 0;
  s.steps.clear();  // keeps its capacity for the next sequence in this slot
  s.onComplete = nullptr;
  s.link = {};
  freeSlots_.push_back(index);
}

bool Tweens::Advance(uint32_t index, double seconds) {
  const uint64_t serial = slots_[index].serial;
  double budget = seconds;
  for (;;) {
    // Re-read the slot each turn: a callback may have made sequences (moving the slots) or ended this one.
    Slot* s = Find(index, serial);
    if (!s) return false;
    if (s->link.generation != 0 && !Object::Resolve(s->link)) {
      Free(index);
      return false;
    }
    if (s->current >= s->steps.size()) {
      std::function<void()> done = std::move(s->onComplete);
      Free(index);
      if (done) done();
      return false;
    }
    Step& step = s->steps[s->current];
    const auto next = [s] {
      ++s->current;
      s->elapsed = 0;
      s->started = false;
    };
    switch (step.kind) {
      case StepKind::Callback: {
        std::function<void()> fn = step.callback;
        next();
        if (fn) fn();
        continue;
      }
      case StepKind::Interval: {
        const double need = std::max(0.0, step.duration - s->elapsed);
        if (budget + kEndTolerance >= need) {
          budget = std::max(0.0, budget - need);
          next();
          continue;
        }
        s->elapsed += budget;
        return true;
      }
      case StepKind::Tween: {
        Object* target = Object::Resolve(step.property.target);
        if (!target) {
          Free(index);
          return false;
        }
        if (!s->started) {
          step.from = step.property.get(*target);
          s->started = true;
        }
        s->elapsed += budget;
        if (s->elapsed + kEndTolerance >= step.duration) {
          budget = std::max(0.0, s->elapsed - step.duration);
          step.property.set(*target, step.to);
          next();
          continue;
        }
        const auto t = static_cast<float>(s->elapsed / step.duration);
        step.property.set(*target, step.from + (step.to - step.from) * ApplyEase(step.ease, t));
        return true;
      }
    }
  }
}

void Tweens::AfterRoutines(float delta, float unscaledDelta) {
  // Sequences made by callbacks during this pass sit past `n` and start in the next frame.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = order_[i];
    const Slot* s = Find(e.index, e.serial);
    if (s) (void)Advance(e.index, s->unscaled ? unscaledDelta : delta);
  }
  std::erase_if(order_, [this](const Entry& e) { return !Find(e.index, e.serial); });
}

}  // namespace engine
