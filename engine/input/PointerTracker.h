#pragma once
// The mouse and the touch fingers as pointers: which are down and where, this frame's pointer
// events in arrival order, and the primary pointer (see Input.h for the rules).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/input/SwitchState.h"
#include "engine/math/Vec.h"

struct SDL_TouchFingerEvent;

namespace engine {

class PointerTracker final {
 public:
  PointerTracker();

  // The size touch positions (SDL fractions) are scaled by when the event names no window.
  void SetWindowSize(Vec2 size) { windowSize_ = size; }

  // `id` is kMousePointerId or a finger's slot 1..kMaxTouchPointers. A Down on a pointer that is
  // down already is a Move.
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  // False when the pointer was not down.
  bool PointerUp(int id, Vec2 position);
  [[nodiscard]] bool IsDown(int id) const { return slots_[static_cast<size_t>(id)].down; }
  [[nodiscard]] Vec2 PositionOf(int id) const { return slots_[static_cast<size_t>(id)].position; }

  // An SDL finger event (down, motion or up), given a slot while it touches.
  void HandleFinger(const SDL_TouchFingerEvent& event, uint32_t type);

  // Moves what arrived since the last latch into this frame's events and active pointers.
  void Latch();
  [[nodiscard]] std::span<const PointerEvent> FrameEvents() const { return frameEvents_; }
  [[nodiscard]] std::span<const ActivePointer> Active() const { return active_; }
  [[nodiscard]] const SwitchLatch& Primary() const { return primary_; }
  [[nodiscard]] Vec2 PrimaryPosition() const { return primaryPosition_; }

 private:
  static constexpr int kSlots = kMaxTouchPointers + 1;
  struct Slot {
    bool down = false;
    bool fingerAssigned = false;  // taken by a finger (ids 1..)
    int64_t finger = 0;
    Vec2 position;
  };

  void PushMove(int id, Vec2 position);
  [[nodiscard]] int FingerSlot(int64_t finger) const;
  [[nodiscard]] Vec2 FingerPosition(const SDL_TouchFingerEvent& e) const;

  std::array<Slot, kSlots> slots_{};
  std::vector<PointerEvent> pendingEvents_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<ActivePointer> active_;
  SwitchSource primarySource_;
  SwitchLatch primary_;
  int primaryId_ = -1;
  Vec2 primaryPosition_;
  Vec2 windowSize_{1280, 720};
  bool warnedFingers_ = false;
};

}  // namespace engine
