#pragma once
// The game controllers Input has open: up to kMaxPads at once, each with its buttons and its two
// triggers as on/off switches. A named button bound to a switch is held while any open pad holds it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/SwitchState.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GamepadSet final {
 public:
  static constexpr int kMaxPads = 8;
  // Switches 0..20 are SDL_GameControllerButton values; the triggers follow them.
  static constexpr int kLeftTriggerSwitch = 21;
  static constexpr int kRightTriggerSwitch = 22;
  static constexpr int kSwitchCount = 23;

  GamepadSet() = default;
  ~GamepadSet();
  GamepadSet(const GamepadSet&) = delete;
  GamepadSet& operator=(const GamepadSet&) = delete;

  // The switch an SDL game controller button or axis name stands for ("a", "dpleft",
  // "righttrigger"), or -1 when the name is neither a button nor a trigger.
  [[nodiscard]] static int SwitchOf(const std::string& name);
  // The name SwitchOf reads back for a switch ("" outside the range).
  [[nodiscard]] static std::string SwitchName(int padSwitch);

  // Starts SDL's game controller subsystem (once); false, with a warning, when SDL cannot.
  bool Open();
  [[nodiscard]] int Count() const;

  // Takes device additions and removals, button presses and trigger motion; ignores other events.
  void HandleEvent(const SDL_Event& event);

  // While capturing, the next switch pressed on any pad is taken instead of pressed, and stays
  // unpressed on that pad until released. TakeCaptured hands it out once.
  void SetCapturing(bool on) { capturing_ = on; }
  [[nodiscard]] std::optional<int> TakeCaptured();

  // Whether any open pad holds the switch now, or pressed it since the last ClearPresses.
  // Inline for the usual answer, no pad in use, as every named button asks every frame.
  [[nodiscard]] bool Raw(int padSwitch) const { return padsInUse_ > 0 && AnyRaw(padSwitch); }
  [[nodiscard]] bool SawPress(int padSwitch) const { return padsInUse_ > 0 && AnySawPress(padSwitch); }
  void ClearPresses();
  // Whether a switch was reported or a pad went since the last ClearPresses.
  [[nodiscard]] bool Changed() const { return changed_; }

 private:
  struct Pad {
    int32_t instance = -1;
    _SDL_GameController* controller = nullptr;
    std::array<SwitchSource, kSwitchCount> switches{};
    std::array<bool, kSwitchCount> swallowed{};
  };

  [[nodiscard]] bool AnyRaw(int padSwitch) const;
  [[nodiscard]] bool AnySawPress(int padSwitch) const;
  Pad* Find(int32_t instance, bool create);
  void OpenDevice(int deviceIndex);
  void Close(Pad& pad);
  // Sets a switch of a pad, unless a capture takes the press.
  void SetSwitch(Pad& pad, int padSwitch, bool down);

  std::array<Pad, kMaxPads> pads_{};
  // Pads in use: with none, as on most machines and every headless run, a read or a clear of the
  // switches looks at no slot (a free slot holds nothing).
  int padsInUse_ = 0;
  bool changed_ = false;
  bool opened_ = false;
  bool capturing_ = false;
  std::optional<int> captured_;
};

}  // namespace engine
