#pragma once
// The two halves of every on/off input (a key, a pad button, a named button, the primary pointer):
// what the device reports as events arrive, and what the frame sees once latched.

namespace engine {

// What a device reports: whether it is down now, and whether it went down since the last latch.
struct SwitchSource {
  bool raw = false;
  bool sawPress = false;
  void Set(bool down) {
    if (down && !raw) sawPress = true;
    raw = down;
  }
};

// What the frame sees. A press released before the latch still shows as held for one frame.
struct SwitchLatch {
  bool held = false;
  bool down = false;
  bool up = false;
  void Latch(bool raw, bool sawPress) {
    const bool now = raw || (sawPress && !held);
    down = now && !held;
    up = !now && held;
    held = now;
  }
};

}  // namespace engine
