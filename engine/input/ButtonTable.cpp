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
    marked_.push_back(false);
    index_.emplace(std::string(name), index);
  }
  Rebind(index, binding);
  buttons_[static_cast<size_t>(index)].defaults = std::move(binding);
  return index;
}

void ButtonTable::Rebind(int index, ButtonBinding binding) {
  buttons_[static_cast<size_t>(index)].binding = std::move(binding);
  MarkChanged(index);
}

void ButtonTable::SetScript(int index, bool down) {
  buttons_[static_cast<size_t>(index)].script.Set(down);
  MarkChanged(index);
}

void ButtonTable::MarkChanged(int index) {
  const auto i = static_cast<size_t>(index);
  if (marked_[i]) return;
  marked_[i] = true;
  changed_.push_back(index);
}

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
  Button& b = buttons_[static_cast<size_t>(index)];
  b.touch.Set(down);
  MarkChanged(index);
  if (!atOnce) return;
  b.touch.sawPress = false;  // seen by this frame; the next latch must not raise it again
  if (down && !b.state.held) {
    b.state.held = true;
    b.state.down = true;
  } else if (!down && b.state.held && !Raw(b, keys, pads)) {
    b.state.held = false;
    b.state.up = true;
  }
}

void ButtonTable::LatchButton(int index, const KeyboardState& keys, const GamepadSet& pads) {
  Button& b = buttons_[static_cast<size_t>(index)];
  bool sawPress = b.script.sawPress || b.touch.sawPress;
  for (int sc : b.binding.keys) sawPress = sawPress || keys.SawPress(sc);
  for (int sw : b.binding.padSwitches) sawPress = sawPress || pads.SawPress(sw);
  b.state.Latch(Raw(b, keys, pads), sawPress);
  b.script.sawPress = false;
  b.touch.sawPress = false;
  // A button that went down or up this frame is latched again next frame, so the flag falls.
  if (b.state.down || b.state.up) MarkChanged(index);
}

void ButtonTable::Latch(const KeyboardState& keys, const GamepadSet& pads) {
  // A button none of whose sources changed, with its down and up flags already fallen, would latch
  // to what it shows now. A key or pad change may reach any binding: then every button is latched.
  const bool padsNow = pads.Count() > 0;
  const bool everyButton = keys.Changing() || padsNow || padsAtLastLatch_;
  padsAtLastLatch_ = padsNow;
  latching_.swap(changed_);
  changed_.clear();
  for (int index : latching_) marked_[static_cast<size_t>(index)] = false;
  if (everyButton) {
    for (size_t i = 0; i < buttons_.size(); ++i) LatchButton(static_cast<int>(i), keys, pads);
  } else {
    for (int index : latching_) LatchButton(index, keys, pads);
  }
  latching_.clear();
}

}  // namespace engine
