/*
 * Handles a component's enabled flag and the routines it owns. Switching the flag on hands the
 * component to the World to wake; switching it off calls OnDisable here, if OnEnable ran. Stopping
 * a routine only marks its slot, and marked slots are erased once routineDepth_ is back at zero,
 * so a routine may stop itself while it runs.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TimeState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::TypeName() const {
  static const std::string kNone;
  return type_ ? type_->name : kNone;
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!World::Exists() || destroyPending_ || gameObject_->IsDestroyPending()) return;
  if (!gameObject_->ActiveInHierarchy()) return;
  World& world = World::Get();
  if (enabled) {
    world.WakeComponent(*this);
  } else if (enableCalled_) {
    World::HookScope hooks;
    // Cleared before the hook, so a SetEnabled call made inside OnDisable cannot run it a second
    // time for the same OnEnable.
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return 0;
  if (!gameObject_->ActiveInHierarchy() || gameObject_->IsDestroyPending() || destroyPending_) {
    Log::Warning("Routine not started: object \"" + gameObject_->Name() + "\" is inactive or destroyed");
    return 0;
  }
  const RoutineId id = ++nextRoutineId_;
  const uint64_t frame = TimeState::Get().frame;
  // Stamped with the current frame, so a StepRoutines pass for that frame skips the slot instead
  // of stepping it twice.
  routines_.push_back({std::move(routine), id, frame, false});
  if (World::Exists()) World::Get().routineOwners_.stale = true;
  // The handle is taken out first because the step may start another routine, which may move the
  // slots.
  const Routine::Handle h = routines_.back().routine.Peek();
  World::HookScope hooks;
  ++routineDepth_;
  const bool more = Routine::StepHandle(h, 0, 0);
  --routineDepth_;
  if (!more) StopRoutine(id);
  return id;
}

void Component::StopRoutine(RoutineId id) {
  for (auto& slot : routines_)
    if (slot.id == id) slot.stopped = true;
  if (routineDepth_ == 0) CollectRoutines();
}

void Component::StopAllRoutines() {
  for (auto& slot : routines_) slot.stopped = true;
  if (routineDepth_ == 0) CollectRoutines();
}

bool Component::IsRoutineRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [id](const RoutineSlot& s) { return s.id == id && !s.stopped; });
}

void Component::StepRoutines(float delta, float unscaledDelta, uint64_t frame) {
  ++routineDepth_;
  // Index loop: a step may start more routines, which may move the slots.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].stopped || routines_[i].lastStepFrame == frame) continue;
    routines_[i].lastStepFrame = frame;
    const Routine::Handle h = routines_[i].routine.Peek();
    const bool more = Routine::StepHandle(h, delta, unscaledDelta);
    // Index i still names the same slot: nothing is erased while the depth is above zero, and new
    // slots go at the end.
    if (!more) routines_[i].stopped = true;
    // A routine may have deactivated its own object; the rest wait for that.
    if (!gameObject_->ActiveInHierarchy()) break;
  }
  --routineDepth_;
  if (routineDepth_ == 0) CollectRoutines();
}

void Component::CollectRoutines() {
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped; });
}

// Reaching a base body shows that the type lacks the hook; an override that called it would set
// the flag too.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }
void Component::OnTriggerStay(Collider2D& /*other*/) { noTriggerStay_ = true; }

}  // namespace engine
