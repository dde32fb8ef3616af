#pragma once
// Input: keyboard, gamepads, mouse and touch, latched once per frame.
//
// Events reach Input through HandleEvent, which the window backend calls for every SDL event it
// polls. Input never pumps SDL events itself. Whatever arrived since the previous frame is latched
// in BeginFrame (step 1 of the frame), so for the whole frame every query gives the same answer:
//  - "down" is true in exactly one frame per press, "up" in exactly one frame per release;
//  - a press and release that both arrive between two frames still reads as down and held for one
//    frame, then up in the next, so a quick tap is never lost;
//  - key repeats are ignored.
// Poll events before World::RunFrame (or in a subsystem added before Input); events that arrive
// after BeginFrame count for the next frame.
//
// Named buttons come from the "input" section of project.json:
//   "input": { "buttons": [
//     { "name": "Fire", "keys": ["Space", "Return"], "gamepadButtons": ["a", "righttrigger"] } ] }
// "keys" are SDL key names ("Space", "Left Alt", "R"), "gamepadButtons" SDL game controller button
// names ("a", "dpleft", "start"); "lefttrigger" and "righttrigger" count as buttons when pulled past
// half-way. A named button is held while any of its keys or any connected pad's bound button is.
//
// Pointers: the mouse (left button) is pointer 0, touch fingers 1..kMaxTouchPointers. Every
// down, move and up arrives in PointerEvents() of the frame, in arrival order (moves of one pointer
// are merged into one per frame). The primary pointer is the mouse, or the finger that touched
// while no other pointer was down.
//
// Everything here runs on the main thread. The static queries act on the current Input (the one
// made last and still alive); without one they answer false.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/ButtonBinding.h"
#include "engine/input/InputButton.h"
#include "engine/input/InputPress.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vec.h"

union SDL_Event;

namespace engine {

class HeadlessInput;
class InputScript;
struct InputScriptEvent;
class ScriptedInput;

class Input final : public Subsystem {
 public:
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Reads the named buttons of a project.json "input" section (its JSON text; "" means no buttons)
  // through field reflection. An unknown key or a wrongly typed value is an error line
  // "<file>: input: <key>: <reason>" and no button of the section is defined; an entry without a
  // name is skipped and an unknown key or pad name left out, each with an error line, while the
  // rest load. Returns false after any error.
  [[nodiscard]] bool LoadButtons(std::string_view sectionJson, std::string_view fileName = "project.json");
  // Defines or replaces one named button in code. Unknown key or pad names are skipped with an
  // error line; returns false then.
  bool DefineButton(std::string_view name, const std::vector<std::string>& keys,
                    const std::vector<std::string>& gamepadButtons);

  // --- rebinding ---
  // The defined buttons' names, in the order they were first defined.
  [[nodiscard]] std::vector<std::string> ButtonNames() const;
  // What holds the button now, and what LoadButtons or DefineButton gave it ({} for no button).
  [[nodiscard]] ButtonBinding Binding(InputButton button) const;
  [[nodiscard]] ButtonBinding DefaultBinding(InputButton button) const;
  // Replaces what holds the button from the next latch on (its defaults stay). Codes that are no
  // key or pad switch are dropped with an error line; returns false then.
  bool Rebind(InputButton button, ButtonBinding binding);
  // Starts or ends a capture. While one runs, the next key or pad switch to go down (from a device
  // or a script) is kept for TakeCapturedPress instead of reaching any key or button, and stays
  // unpressed until released; later presses act as usual until the capture is taken.
  void SetCapturing(bool on);
  // The captured press, handed out once (a key wins over a pad switch of the same frame).
  [[nodiscard]] std::optional<InputPress> TakeCapturedPress();
  // The name a key or pad switch is written with in the input settings ("Left Alt", "dpleft"); ""
  // for a code that is none.
  [[nodiscard]] static std::string KeyName(int scancode);
  [[nodiscard]] static std::string PadSwitchName(int padSwitch);

  // Starts SDL's game controller subsystem so connected and later plugged pads are reported
  // (SDL then sends SDL_CONTROLLERDEVICEADDED for each). False, with a warning, when SDL cannot.
  bool OpenGamepads();
  // Pads open now (connected and not yet removed).
  [[nodiscard]] int GamepadCount() const;

  // The size of the area that pointer positions are measured in (the window, or the logical area
  // a letterboxing window backend maps mouse positions into). Touch positions, which SDL gives as
  // fractions, are scaled by it unless the event names a window Input can ask. 1280x720 until set.
  void SetWindowSize(Vec2 size);

  // Latches everything received since the last frame; scripted headless input is applied first.
  void BeginFrame() override;
  // Ends the part of the frame in which touch reports act at once.
  void AfterRoutines(float delta, float unscaledDelta) override;

  // Plays `script` (see InputScript.h): at the start of every frame, before the latch, its events
  // for that frame (Time::FrameCount()) take effect as HeadlessInput calls would. `focus` lines call
  // `onFocus` with the new focus, `quit` calls Application::Quit, and a `seed` line seeds the shared
  // random source at once. Refused when a line names a button that is not defined: the result is
  // then the error text naming the line, and nothing plays; "" when it plays.
  [[nodiscard]] std::string Play(InputScript script, std::function<void(bool)> onFocus = {});
  // The script being played, or null.
  [[nodiscard]] const InputScript* PlayingScript() const;
  // Adds an event to the end of the script being played, for a script written as it plays (a
  // scripted player that decides as the frames come). The event must name a defined button (for
  // button lines) and lie in a frame that has not begun yet, at or after the script's last event;
  // anything else, or no script playing, is refused with an error line and false.
  bool AppendToPlayingScript(InputScriptEvent event);

  // Records what every later frame sees into Recording(): named buttons and keys going down and
  // up, pointer events, and the frame delta whenever it changes. The shared random source is first
  // seeded with `seed` (afresh from itself when none is given) and the seed recorded, so playing the
  // recording draws the same numbers.
  void StartRecording(std::string source = "recording", std::optional<uint32_t> seed = std::nullopt);
  // Adds a focus change to the recording, in the current frame.
  void RecordFocus(bool focused);
  // Ends the recording with a quit in the last frame run, so playing it runs as many frames.
  void FinishRecording();
  // The recording (null when not recording).
  [[nodiscard]] const InputScript* Recording() const;

  // --- the facade (current Input) ---
  [[nodiscard]] static Input* Current();
  // Feeds one SDL event. Events Input does not use are ignored.
  static void HandleEvent(const SDL_Event& event);

  // The button a name stands for, resolved once (its index survives rebinding). A name that was
  // never defined logs one warning per name and gives a button that reads false.
  [[nodiscard]] static InputButton FindButton(std::string_view name);
  [[nodiscard]] static bool GetButtonDown(InputButton button);
  [[nodiscard]] static bool GetButton(InputButton button);
  [[nodiscard]] static bool GetButtonUp(InputButton button);
  // The same by name, for code that reads a button now and then (one hash lookup per call).
  [[nodiscard]] static bool GetButtonDown(std::string_view name);
  [[nodiscard]] static bool GetButton(std::string_view name);
  [[nodiscard]] static bool GetButtonUp(std::string_view name);
  [[nodiscard]] static bool HasButton(std::string_view name);

  // An on-screen touch control pressed or released the button: one more source of the same named
  // button, so two controls on one button share one state (the last report wins). The UI reports
  // touches after the latch, so a report between BeginFrame and the end of the frame's Update
  // changes the button at once (a press reads as down for the rest of the frame, even when released
  // again in it); a report between frames counts from the next BeginFrame, as a key would.
  static void SetTouchPressed(InputButton button, bool down);

  [[nodiscard]] static bool GetKeyDown(Key key);
  [[nodiscard]] static bool GetKey(Key key);
  [[nodiscard]] static bool GetKeyUp(Key key);

  // The primary pointer: went down, is down, was released in this frame.
  [[nodiscard]] static bool GetPointerDown();
  [[nodiscard]] static bool GetPointer();
  [[nodiscard]] static bool GetPointerUp();
  // Where the primary pointer is (or was last), else where the mouse last was.
  [[nodiscard]] static Vec2 PointerPosition();
  // The mouse wheel's notches in this frame (away from the player positive), and whether the middle
  // button is held: a designer's view controls (neither is in input scripts).
  [[nodiscard]] static float MouseWheel();
  [[nodiscard]] static bool MouseMiddleHeld();

  // True in a frame for which a device (key, mouse, touch, pad button) or a played script delivered
  // an event. HeadlessInput calls from code (the built-in pilot) do not count: this is a person at
  // the controls.
  [[nodiscard]] static bool PersonActivity();

  // This frame's pointer events; valid until the next BeginFrame.
  [[nodiscard]] static std::span<const PointerEvent> PointerEvents();
  // Pointers down at the start of this frame (after its events); valid until the next BeginFrame.
  [[nodiscard]] static std::span<const ActivePointer> ActivePointers();

 private:
  friend class HeadlessInput;
  struct State;
  [[nodiscard]] static State* CurrentState();
  // For HeadlessInput: its actions are queued here and applied at the next BeginFrame.
  [[nodiscard]] ScriptedInput& Scripted();
  [[nodiscard]] int ButtonIndex(std::string_view name) const;

  std::unique_ptr<State> state_;
  Input* previous_ = nullptr;
};

}  // namespace engine
