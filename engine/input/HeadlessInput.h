#pragma once
// Scripted input for tests and the built-in pilot. Every call queues an action on the current Input;
// the action takes effect at the next BeginFrame, exactly as if SDL events had arrived just before
// that frame, and counts frames from there. So after PressButton("Fire", 2) and three frames:
// frame 1 down and held, frame 2 held, frame 3 up.
//
// Scripted holds combine with real devices (a button is held while either holds it). Calls made
// without a current Input, with an unknown button name or with a bad count are refused with an
// error line and return false.
#include <string_view>

#include "engine/input/Key.h"
#include "engine/math/Vec.h"

namespace engine {

class HeadlessInput final {
 public:
  HeadlessInput() = delete;

  // Holds the named button for `frames` frames (>= 1) from the next one, then releases it.
  static bool PressButton(std::string_view name, int frames = 1);
  // Holds the named button from the next frame until ReleaseButton.
  static bool HoldButton(std::string_view name);
  // Releases it at the next frame (scripted holds only; real devices are untouched).
  static bool ReleaseButton(std::string_view name);

  static bool PressKey(Key key, int frames = 1);
  static bool HoldKey(Key key);
  static bool ReleaseKey(Key key);

  // Pointer events in window coordinates. `id` is 0 for the mouse or 1..kMaxTouchPointers for a
  // finger, as the UI sees them. When applied, a Down on a pointer that is down already reads as a
  // Move, and a finger's Move or any Up on a pointer that is not down is dropped with an error line.
  static bool PointerDown(int id, Vec2 position);
  static bool PointerMove(int id, Vec2 position);
  static bool PointerUp(int id);
  // Releases it at `position` (as a mouse button released elsewhere than its last motion).
  static bool PointerUp(int id, Vec2 position);
};

}  // namespace engine
