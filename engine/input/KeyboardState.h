#pragma once
// The keyboard as Input sees it: each key's reports from the device and from scripts, latched once
// per frame. Only keys that changed since the last latch (or whose down or up flag must fall) are
// latched again, so a frame costs what was pressed, not the size of the keyboard.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/SwitchState.h"

namespace engine {

class KeyboardState final {
 public:
  // Scancodes run 1..kKeyCount-1 (SDL_NUM_SCANCODES); others are ignored by every call.
  static constexpr int kKeyCount = 512;

  KeyboardState();

  // A key event from the device or a scripted hold or release.
  void SetReal(int scancode, bool down);
  void SetScripted(int scancode, bool down);

  // Whether either source holds the key now, or pressed it since the last latch. Named buttons
  // read these before Latch clears the presses.
  // Inline: every named button reads each of its keys every frame.
  [[nodiscard]] bool Raw(int scancode) const {
    if (!Valid(scancode)) return false;
    const auto k = static_cast<size_t>(scancode);
    return real_[k].raw || scripted_[k].raw;
  }
  [[nodiscard]] bool SawPress(int scancode) const {
    if (!Valid(scancode)) return false;
    const auto k = static_cast<size_t>(scancode);
    return real_[k].sawPress || scripted_[k].sawPress;
  }

  // While capturing, the next key to go down is taken instead of pressed: nothing reads it, and it
  // stays unpressed until released. TakeCaptured hands it out once.
  void SetCapturing(bool on) { capturing_ = on; }
  [[nodiscard]] std::optional<int> TakeCaptured();

  void Latch();
  // Whether a key was reported since the last latch, or must be latched again for its down or up
  // flag to fall.
  [[nodiscard]] bool Changed() const { return !changed_.empty(); }
  // The latched key (Key::Ctrl, Shift and Alt are either of their two keys); null outside the range.
  [[nodiscard]] const SwitchLatch* Find(Key key) const;
  // The scancodes latched in the last Latch, ascending: every key that went down or up is among them.
  [[nodiscard]] std::span<const int> LatchedKeys() const { return latched_; }

 private:
  [[nodiscard]] static bool Valid(int scancode) { return scancode > 0 && scancode < kKeyCount; }
  void MarkChanged(int scancode);
  // True when the event belongs to a capture and must not reach the key.
  bool Swallow(int scancode, bool down);

  std::array<SwitchSource, kKeyCount> real_{};
  std::array<SwitchSource, kKeyCount> scripted_{};
  std::array<SwitchLatch, kKeyCount> keys_{};
  std::array<SwitchLatch, 3> either_{};  // Ctrl, Shift, Alt
  std::array<bool, kKeyCount> marked_{};
  std::vector<int> changed_;
  std::vector<int> latched_;
  bool capturing_ = false;
  std::optional<int> captured_;
  std::array<bool, kKeyCount> swallowed_{};
};

}  // namespace engine
