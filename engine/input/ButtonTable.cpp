/*
 * Merges keys, gamepad switches, script and touch into one state per named button. Names are
 * looked up once for an index, which the other calls take. Latch turns the raw inputs into held,
 * down and up, while SetTouch can also change that state at once, between two latches.
 */
#include "engine/input/ButtonTable.h"

#include "engine/input/GamepadSet.h"
#include "engine/input/KeyboardState.h"

namespace engine {

int ButtonTable::Find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

int ButtonTable::Define(std::string_view name, ButtonBinding binding) {
  int index = Find(name);
  if (index < 0) {
    index = static_cast<int>(buttons_.size());
    buttons_.emplace_back().name = std::string(name);
    index_.emplace(std::string(name), index);
  }
  // Defining a known name again keeps its index but replaces both the defaults and the current
  // binding.
  Button& b = Edit(index);
  b.defaults = binding;
  b.binding = std::move(binding);
  return index;
}

void ButtonTable::SetBinding(int index, ButtonBinding binding) { Edit(index).binding = std::move(binding); }

void ButtonTable::SetScript(int index, bool down) { Edit(index).script.Set(down); }

bool ButtonTable::Raw(const Button& b, const KeyboardState& keys, const GamepadSet& pads) {
  if (b.script.raw || b.touch.raw) return true;
  for (int sc : b.binding.keys)
    if (keys.Raw(sc)) return true;
  for (int sw : b.binding.padSwitches)
    if (pads.Raw(sw)) return true;
  return false;
}

void ButtonTable::SetTouch(int index, bool down, bool atOnce, const KeyboardState& keys,
                           const GamepadSet& pads) {
  Button& b = Edit(index);
  b.touch.Set(down);
  if (!atOnce) return;
  b.touch.sawPress = false;  // seen by this frame; the next latch must not raise it again
  if (down && !b.state.held) {
    b.state.held = true;
    // Lifting the finger releases the button only if no key, switch or script still holds it; the
    // touch itself was cleared above.
    b.state.down = true;
  } else if (!down && b.state.held && !Raw(b, keys, pads)) {
    b.state.held = false;
    b.state.up = true;
  }
}

void ButtonTable::Latch(const KeyboardState& keys, const GamepadSet& pads) {
  // Skips the work when no input has changed and the last pass left no edge behind.
  if (settled_ && !keys.Changed() && !pads.Changed()) return;
  settled_ = true;
  for (Button& b : buttons_) {
    bool sawPress = b.script.sawPress || b.touch.sawPress;
    for (int sc : b.binding.keys) sawPress = sawPress || keys.SawPress(sc);
    for (int sw : b.binding.padSwitches) sawPress = sawPress || pads.SawPress(sw);
    // The seen press is passed separately, so a tap that began and ended between two latches still
    // counts.
    b.state.Latch(Raw(b, keys, pads), sawPress);
    b.script.sawPress = false;
    b.touch.sawPress = false;
    // A button that went down or up needs one more pass even if no input changes.
    settled_ = settled_ && !b.state.down && !b.state.up;
  }
}

}  // namespace engine
