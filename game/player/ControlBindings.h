#pragma once
// The player's own keys and gamepad buttons for the named input buttons. The project's input
// settings are the defaults; what the player changed is kept in the preferences and put on the
// current Input at start and at every change, so it applies at once, in play too.
//
// A button's bindings are stored as "Controls.<name>.Key1".."Key4" (scancodes) and
// "Controls.<name>.Pad1".."Pad4" (gamepad switch + 1), 0 for an empty slot. A stored binding that
// names no key or switch, or leaves the button with nothing, is damaged: that button keeps its
// defaults, with a warning; every other button keeps what was stored.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputPress.h"

class ControlBindings final {
 public:
  ControlBindings() = delete;

  static constexpr int kSlots = 4;

  // Puts the stored bindings on the current Input (each button not stored keeps its defaults).
  static void Apply();

  enum class Outcome {
    Bound,      // the press is the button's first key or pad button now
    Swapped,    // ... and the button it was taken from got the replaced one
    Unchanged,  // it was the button's first one already
    Refused     // taking it would leave `other` with nothing; no change
  };
  struct Result {
    Outcome outcome = Outcome::Unchanged;
    std::string other;  // the button the press was on (Swapped, Refused)
  };
  // Makes `press` the first key (or pad button) of `button`, replacing the first one. A press that
  // another button of the same group uses (play or menu: menu buttons are named "UI...") is taken
  // from it, and it gets the replaced one in its place; a press already on `button` changes places
  // with its first one. Stored and applied at once.
  static Result Bind(std::string_view button, engine::InputPress press);
  // Every button back to the project's defaults; the stored bindings are deleted.
  static void ResetToDefaults();

  // The player-facing name of a button, its keys and its pad buttons as text ("-" for none).
  [[nodiscard]] static std::string Label(std::string_view button);
  [[nodiscard]] static std::string KeysText(std::string_view button);
  [[nodiscard]] static std::string PadText(std::string_view button);
  // How a press is shown ("Left", "Pad A").
  [[nodiscard]] static std::string PressText(engine::InputPress press);
};
