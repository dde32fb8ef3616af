#pragma once
// Pointer records the UI reads each frame. Positions are window coordinates as SDL reports mouse
// positions: origin at the top-left corner, x to the right, y down.
#include <cstdint>

#include "engine/math/Vec.h"

namespace engine {

enum class PointerEventType : uint8_t { Down, Move, Up };

// The mouse is pointer 0; touch fingers get 1, 2, ... in the order they touch, each keeping its id
// until it lifts (a freed id is reused by the next finger).
inline constexpr int kMousePointerId = 0;
inline constexpr int kMaxTouchPointers = 10;

struct PointerEvent {
  int id = kMousePointerId;
  PointerEventType type = PointerEventType::Down;
  Vec2 position;
};

// A pointer that is down (mouse button held or finger on the screen).
struct ActivePointer {
  int id = kMousePointerId;
  Vec2 position;
};

}  // namespace engine
