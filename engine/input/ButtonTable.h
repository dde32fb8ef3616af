#pragma once
// The named buttons: each name's bound keys and pad switches, its scripted and touch sources, and
// its latched state. A name is resolved to its index once (Find); an index stays valid for the
// life of the table, rebinding included. A latch looks only at the buttons whose sources may have
// changed since the last one (or whose down or up flag must fall), so a frame without input costs
// next to nothing whatever the number of buttons.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/ButtonBinding.h"
#include "engine/input/SwitchState.h"

namespace engine {

class GamepadSet;
class KeyboardState;

class ButtonTable final {
 public:
  struct Button {
    std::string name;
    ButtonBinding binding;
    ButtonBinding defaults;  // as the settings defined it; rebinding leaves it
    SwitchSource script;
    SwitchSource touch;
    SwitchLatch state;
  };

  // The index of a name, or -1.
  [[nodiscard]] int Find(std::string_view name) const;
  // Defines the name, or replaces the bindings (and defaults) of a defined one (its index stays);
  // returns its index.
  int Define(std::string_view name, ButtonBinding binding);

  [[nodiscard]] size_t Count() const { return buttons_.size(); }
  [[nodiscard]] const Button& At(int index) const { return buttons_[static_cast<size_t>(index)]; }
  [[nodiscard]] const std::vector<Button>& All() const { return buttons_; }

  // New bindings for a defined button (its defaults stay); they act from the next latch.
  void Rebind(int index, ButtonBinding binding);
  // A script holds or releases the button; it counts from the next latch, like a key event.
  void SetScript(int index, bool down);

  // A touch control pressed or released the button. `atOnce`: the frame's readers are still to come
  // (the UI hands out pointer events after the latch), so the latched state changes now: a press
  // reads as down for the rest of this frame, a release as up unless another source still holds
  // the button. Otherwise it counts from the next latch, like a key event.
  void SetTouch(int index, bool down, bool atOnce, const KeyboardState& keys, const GamepadSet& pads);

  // Latches the buttons from their sources; call before the keyboard and pads clear their presses.
  void Latch(const KeyboardState& keys, const GamepadSet& pads);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  [[nodiscard]] static bool Raw(const Button& b, const KeyboardState& keys, const GamepadSet& pads);
  void LatchButton(int index, const KeyboardState& keys, const GamepadSet& pads);
  // The button's script, touch or binding changed, or a flag of its latch must fall.
  void MarkChanged(int index);

  std::vector<Button> buttons_;
  // The buttons to latch next even when no key or pad changed, each once (marked_ says which).
  std::vector<int> changed_;
  std::vector<bool> marked_;
  std::vector<int> latching_;  // scratch of Latch, kept for its capacity
  // Whether a pad was in use at the last latch: its unplugging releases what it held, so the latch
  // after it still looks at every button.
  bool padsAtLastLatch_ = false;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

}  // namespace engine
