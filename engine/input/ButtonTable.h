#pragma once
// The named buttons: each name's bound keys and pad switches, its scripted and touch sources, and
// its latched state. A name is resolved to its index once (Find); an index stays valid for the
// life of the table, rebinding included.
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
  // Read only: every change goes through the calls below, which a latch relies on (see settled_).
  [[nodiscard]] const Button& At(int index) const { return buttons_[static_cast<size_t>(index)]; }

  // What holds the button from the next latch on (its defaults stay).
  void SetBinding(int index, ButtonBinding binding);
  // A script holds or releases the button (counts from the next latch, like a key event).
  void SetScript(int index, bool down);
  [[nodiscard]] const std::vector<Button>& All() const { return buttons_; }

  // A touch control pressed or released the button. `atOnce`: the frame's readers are still to come
  // (the UI hands out pointer events after the latch), so the latched state changes now: a press
  // reads as down for the rest of this frame, a release as up unless another source still holds
  // the button. Otherwise it counts from the next latch, like a key event.
  void SetTouch(int index, bool down, bool atOnce, const KeyboardState& keys, const GamepadSet& pads);

  // Latches every button from its sources; call before the keyboard and pads clear their presses.
  // Nothing is done while no source changed since a latch that left every button steady.
  void Latch(const KeyboardState& keys, const GamepadSet& pads);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  [[nodiscard]] static bool Raw(const Button& b, const KeyboardState& keys, const GamepadSet& pads);
  [[nodiscard]] Button& Edit(int index) {
    settled_ = false;
    return buttons_[static_cast<size_t>(index)];
  }

  std::vector<Button> buttons_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  // The last latch raised no down or up flag, so each button is held exactly while its sources
  // hold it; until a key, a pad, a script, a touch or a binding changes, a latch changes nothing.
  bool settled_ = false;
};

}  // namespace engine
