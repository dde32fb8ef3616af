/*
 * Builds and ends sequences through a handle that holds just a slot index and a serial. Each call
 * looks up the current Tweens and its slot afresh, so a handle stays usable when slots move or get
 * reused. Building calls edit the slot's step list or settings, which Tweens::Advance later plays;
 * a handle without a live slot changes nothing.
 */
#include "engine/tween/TweenSequence.h"

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

template <class SlotT>
SlotT* Live(SlotT* slot, const char* what) {
  // Building calls warn about an ended sequence, while Kill and IsActive skip this helper and stay
  // quiet.
  if (!slot) Log::Warning(std::string("TweenSequence: ") + what + " on a sequence that has ended is ignored");
  return slot;
}

}  // namespace

TweenSequence& TweenSequence::Append(const TweenProperty& property, float endValue, float seconds,
                                     Ease ease) {
  Tweens* tweens = Tweens::Current();
  auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "Append");
  if (!slot) return *this;
  if (!property.get || !property.set) {
    Log::Error("TweenSequence: Append needs a property with a getter and a setter");
    return *this;
  }
  // Kill(true) advances by infinity, and subtracting an infinite duration from that would give
  // NaN, so durations must be finite.
  if (!std::isfinite(endValue) || !std::isfinite(seconds)) {
    Log::Error("TweenSequence: Append needs a finite end value and time");
    return *this;
  }
  Tweens::Step step;
  step.kind = Tweens::StepKind::Tween;
  step.property = property;
  step.to = endValue;
  // A time of -1 becomes 0, which Advance finishes on its first turn. The start value is left
  // unset here because Advance reads it when the step begins.
  step.duration = std::max(0.0, static_cast<double>(seconds));
  step.ease = ease;
  slot->steps.push_back(std::move(step));
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  Tweens* tweens = Tweens::Current();
  auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "AppendInterval");
  if (!slot) return *this;
  if (!std::isfinite(seconds)) {
    Log::Error("TweenSequence: AppendInterval needs a finite time");
    return *this;
  }
  Tweens::Step step;
  step.kind = Tweens::StepKind::Interval;
  step.duration = std::max(0.0, static_cast<double>(seconds));
  slot->steps.push_back(std::move(step));
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  Tweens* tweens = Tweens::Current();
  auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "AppendCallback");
  if (!slot) return *this;
  Tweens::Step step;
  step.kind = Tweens::StepKind::Callback;
  step.callback = std::move(callback);
  slot->steps.push_back(std::move(step));
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  Tweens* tweens = Tweens::Current();
  // A second call replaces the earlier callback.
  if (auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "OnComplete"))
    slot->onComplete = std::move(callback);
  return *this;
}

TweenSequence& TweenSequence::SetUnscaled(bool unscaled) {
  Tweens* tweens = Tweens::Current();
  if (auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "SetUnscaled"))
    slot->unscaled = unscaled;
  return *this;
}

TweenSequence& TweenSequence::SetLink(const Object& owner) {
  Tweens* tweens = Tweens::Current();
  if (auto* slot = Live(tweens ? tweens->Find(index_, serial_) : nullptr, "SetLink"))
    slot->link = owner.GetHandle();
  return *this;
}

void TweenSequence::Kill(bool complete) {
  Tweens* tweens = Tweens::Current();
  if (!tweens || !tweens->Find(index_, serial_)) return;
  // An infinite budget outlasts every finite step, so one Advance call runs through to OnComplete,
  // unless a destroyed link or target ends it sooner.
  if (complete) {
    (void)tweens->Advance(index_, std::numeric_limits<double>::infinity());
  } else {
    // The sequence's entry in the order list goes stale here and is erased after the next tween
    // pass.
    tweens->Free(index_);
  }
}

bool TweenSequence::IsActive() const {
  Tweens* tweens = Tweens::Current();
  return tweens && tweens->Find(index_, serial_) != nullptr;
}

}  // namespace engine
