/*
 * Gathers mouse and touch input into one event queue and one slot per pointer id, then publishes
 * both once per frame. Down, move and up calls change the slots at once and append to the pending
 * events; the frame's events and active list change only in Latch. HandleFinger maps SDL finger
 * ids to slots and then takes the same path as direct calls.
 */
#include "engine/input/PointerTracker.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

PointerTracker::PointerTracker() {
  pendingEvents_.reserve(64);
  frameEvents_.reserve(64);
  active_.reserve(kSlots);
}

// Folds a move into this pointer's newest pending event if that is also a move. Down 1, Move 1,
// Move 2, Move 1 leaves three events, the first move holding the latest position. A Down or Up in
// between stops the merge, so a move never crosses a press or release.
void PointerTracker::PushMove(int id, Vec2 position) {
  for (auto it = pendingEvents_.rbegin(); it != pendingEvents_.rend(); ++it) {
    if (it->id != id) continue;
    if (it->type == PointerEventType::Move) {
      it->position = position;
      return;
    }
    break;
  }
  pendingEvents_.push_back({id, PointerEventType::Move, position});
}

void PointerTracker::PointerDown(int id, Vec2 position) {
  Slot& slot = slots_[static_cast<size_t>(id)];
  if (slot.down) {
    PointerMove(id, position);
    return;
  }
  // Tested before this slot is marked down, or the pointer would count itself.
  const bool othersDown = std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.down; });
  slot.down = true;
  slot.position = position;
  // A finger that lands while another pointer is down never becomes primary, even after the
  // primary lifts.
  if (primaryId_ < 0 && !othersDown) {
    primaryId_ = id;
    primarySource_.Set(true);
  }
  if (id == primaryId_) primaryPosition_ = position;
  pendingEvents_.push_back({id, PointerEventType::Down, position});
}

void PointerTracker::PointerMove(int id, Vec2 position) {
  Slot& slot = slots_[static_cast<size_t>(id)];
  slot.position = position;
  // With no primary pointer, a hovering mouse still moves the primary position.
  if (id == primaryId_ || (primaryId_ < 0 && id == kMousePointerId)) primaryPosition_ = position;
  PushMove(id, position);
}

bool PointerTracker::PointerUp(int id, Vec2 position) {
  Slot& slot = slots_[static_cast<size_t>(id)];
  if (!slot.down) return false;
  slot.down = false;
  // Frees the slot for the next finger; the old finger id stays behind, which is why FingerSlot
  // checks this flag first.
  slot.fingerAssigned = false;
  slot.position = position;
  if (id == primaryId_) {
    primarySource_.Set(false);
    primaryId_ = -1;
    primaryPosition_ = position;
  }
  pendingEvents_.push_back({id, PointerEventType::Up, position});
  return true;
}

int PointerTracker::FingerSlot(int64_t finger) const {
  for (int i = 1; i < kSlots; ++i) {
    const Slot& s = slots_[static_cast<size_t>(i)];
    if (s.fingerAssigned && s.finger == finger) return i;
  }
  return -1;
}

Vec2 PointerTracker::FingerPosition(const SDL_TouchFingerEvent& e) const {
  Vec2 size = windowSize_;
  if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width > 0 && height > 0) size = {static_cast<float>(width), static_cast<float>(height)};
  }
  return {e.x * size.x, e.y * size.y};
}

void PointerTracker::HandleFinger(const SDL_TouchFingerEvent& e, uint32_t type) {
  // Touches that SDL synthesises from the mouse would double the mouse pointer.
  if (e.touchId == SDL_MOUSE_TOUCHID) return;
  const Vec2 position = FingerPosition(e);
  int id = FingerSlot(e.fingerId);
  if (type == SDL_FINGERDOWN) {
    if (id < 0) {
      for (int i = 1; i < kSlots && id < 0; ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        // A slot can be down without a finger when PointerDown was called directly, so both flags
        // must be clear.
        if (!s.fingerAssigned && !s.down) id = i;
      }
      if (id < 0) {
        if (!warnedFingers_) Log::Warning("Input: more than 10 fingers at once; the extra ones are ignored");
        warnedFingers_ = true;
        return;
      }
      slots_[static_cast<size_t>(id)].fingerAssigned = true;
      slots_[static_cast<size_t>(id)].finger = e.fingerId;
    }
    PointerDown(id, position);
  } else if (id >= 0) {
    if (type == SDL_FINGERMOTION) {
      PointerMove(id, position);
    } else {
      (void)PointerUp(id, position);
    }
  }
}

void PointerTracker::Latch() {
  primary_.Latch(primarySource_.raw, primarySource_.sawPress);
  primarySource_.sawPress = false;

  // Every change of a slot comes with an event: without one, the pointers held are the last latch's.
  const bool changed = !pendingEvents_.empty();
  // Swapping reuses both buffers; the clear then drops the previous frame's events.
  frameEvents_.swap(pendingEvents_);
  pendingEvents_.clear();
  if (!changed) return;
  active_.clear();
  for (int id = 0; id < kSlots; ++id) {
    const Slot& s = slots_[static_cast<size_t>(id)];
    if (s.down) active_.push_back({id, s.position});
  }
}

}  // namespace engine
