#pragma once
// Input that does not come from a device: HeadlessInput's queued actions, a played input script,
// and the recording of what every frame latched.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/math/Vec.h"

namespace engine {

class ButtonTable;
class KeyboardState;
class PointerTracker;

class ScriptedInput final {
 public:
  enum class Action : uint8_t {
    HoldButton,
    ReleaseButton,
    HoldKey,
    ReleaseKey,
    PointerDown,
    PointerMove,
    PointerUp,
    PointerUpAt
  };

  ScriptedInput();

  // Queues an action for the next Apply. `index` is a button index, a scancode or a pointer id;
  // `frames` -1 holds until released.
  void Queue(Action action, int index, int frames, Vec2 position = {});

  // Plays `script` from now on (see Input::Play); "" when it plays, else the error naming the line.
  [[nodiscard]] std::string Play(InputScript script, std::function<void(bool)> onFocus,
                                 const ButtonTable& buttons);
  [[nodiscard]] const InputScript* Playing() const { return playing_ ? &*playing_ : nullptr; }
  // Queues the playing script's events up to `frame`. True when one of them is a person's input.
  bool PlayFrame(uint64_t frame, const ButtonTable& buttons);
  // Adds an event to the end of the playing script (see Input::AppendToPlayingScript). False with
  // the reason when there is none, the button is not defined or the event's frame has begun.
  [[nodiscard]] bool Append(InputScriptEvent event, const ButtonTable& buttons, std::string& error);

  // Applies the queued actions, then advances the timed holds.
  void Apply(ButtonTable& buttons, KeyboardState& keys, PointerTracker& pointers);

  void StartRecording(std::string source, std::optional<uint32_t> seed);
  void RecordFocus(bool focused);
  void FinishRecording();
  [[nodiscard]] const InputScript* Recording() const { return recording_ ? &*recording_ : nullptr; }
  // Adds what this frame latched to the recording, if one runs.
  void RecordFrame(uint64_t frame, float delta, const ButtonTable& buttons, const KeyboardState& keys,
                   const PointerTracker& pointers);

 private:
  struct Op {
    Action action;
    int index = 0;
    int frames = 0;
    Vec2 position;
  };
  struct Hold {
    bool isKey = false;
    int index = 0;
    int framesLeft = 0;  // -1: until released
  };

  void SetHold(bool isKey, int index, int frames);

  std::vector<Op> ops_;
  std::vector<Hold> holds_;
  std::optional<InputScript> playing_;
  size_t playCursor_ = 0;
  uint64_t playedFrame_ = 0;  // the last frame whose script lines were taken
  std::function<void(bool)> onFocus_;
  std::optional<InputScript> recording_;
  float recordedDelta_ = -1;
};

}  // namespace engine
