/*
 * Gathers keyboard, mouse, touch, gamepad and scripted input into per-frame state that is read
 * through static queries. HandleEvent feeds device events to the sources as they arrive;
 * BeginFrame then applies scripted actions and latches the sources once, so readers within a frame
 * agree. Two things can change between latches: a button driven by a touch control and the middle
 * mouse button. Static calls work on the current Input and report nothing pressed when there is
 * none.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/JsonIO.h"
#include "engine/input/ButtonTable.h"
#include "engine/input/GamepadSet.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyboardState.h"
#include "engine/input/PointerTracker.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// The Input that the static calls use. The constructor sets it and the destructor puts the
// previous one back.
Input* gCurrent = nullptr;

}  // namespace

// What one Input owns. The fields ending in Pending collect between frames, and BeginFrame moves
// each into its latched partner and resets it.
struct Input::State {
  KeyboardState keyboard;
  GamepadSet pads;
  PointerTracker pointers;
  ButtonTable buttons;
  ScriptedInput scripted;
  std::vector<std::string> warnedNames;
  bool personPending = false;  // a device or script event since the last latch
  bool personActivity = false;
  bool inFrame = false;  // between BeginFrame and AfterRoutines: the frame's readers are to come
  float wheelPending = 0;  // notches scrolled since the last latch
  float wheel = 0;
  // Not latched: it follows the events directly, so a press and release between two frames goes
  // unseen.
  bool middleHeld = false;

  // The button for a query; an unknown name warns once.
  InputButton QueryButton(std::string_view name) {
    const int index = buttons.Find(name);
    if (index >= 0) return {index};
    // Queries by name may run every frame, so names already reported are remembered to keep the
    // log from filling up.
    if (std::find(warnedNames.begin(), warnedNames.end(), name) == warnedNames.end()) {
      warnedNames.emplace_back(name);
      Log::Warning("Input: no button named \"" + std::string(name) + "\" is defined in the input settings");
    }
    return {};
  }
  // Returns null for a handle outside the table, which is the range check that ButtonTable::At
  // does not make. The pointer leads into the table's vector, which can move when a button is
  // added, so use it at once and do not keep it.
  [[nodiscard]] const SwitchLatch* ButtonState(InputButton b) const {
    if (b.index < 0 || static_cast<size_t>(b.index) >= buttons.Count()) return nullptr;
    return &buttons.At(b.index).state;
  }
};

// Inputs can nest: the new one becomes current and remembers the one it replaces.
Input::Input() : state_(std::make_unique<State>()), previous_(gCurrent) { gCurrent = this; }

Input::~Input() {
  // Only the current Input restores its predecessor, so nested Inputs have to be destroyed newest
  // first.
  if (gCurrent == this) gCurrent = previous_;
}

Input* Input::Current() { return gCurrent; }
Input::State* Input::CurrentState() { return gCurrent ? gCurrent->state_.get() : nullptr; }
ScriptedInput& Input::Scripted() { return state_->scripted; }
int Input::ButtonIndex(std::string_view name) const { return state_->buttons.Find(name); }

namespace {

// The "input" section of project.json: {"buttons": [{"name", "keys", "gamepadButtons"}, ...]}.
struct ButtonEntry {
  std::string name;
  std::vector<std::string> keys;
  std::vector<std::string> gamepadButtons;
  void Reflect(FieldVisitor& v) {
    v("name", name);
    v("keys", keys);
    v("gamepadButtons", gamepadButtons);
  }
};

struct InputSection {
  std::vector<ButtonEntry> buttons;
  void Reflect(FieldVisitor& v) { v("buttons", buttons); }
};

}  // namespace

bool Input::LoadButtons(std::string_view sectionJson, std::string_view fileName) {
  // A blank section is not an error; it simply defines no buttons.
  if (sectionJson.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  InputSection section;
  std::string error;
  // A section that cannot be read defines nothing, whereas a bad entry further down affects only
  // itself.
  if (!ReadJson(sectionJson, section, {.strict = true, .fileName = fileName, .objectPath = "input"}, error)) {
    Log::Error(error + "; no buttons are defined from it");
    return false;
  }
  bool ok = true;
  // The loop carries on after a bad entry, so a false result can still leave the other buttons
  // defined. Errors give the position counted from zero: the third entry is buttons[2].
  for (size_t i = 0; i < section.buttons.size(); ++i) {
    const ButtonEntry& entry = section.buttons[i];
    const std::string where = JsonWhere(fileName, "input", "buttons[" + std::to_string(i) + "].name") + ": ";
    if (entry.name.empty()) {
      Log::Error(where + "missing or empty; the entry is skipped");
      ok = false;
      continue;
    }
    // This also finds buttons defined before this call, not just earlier entries of the section.
    if (state_->buttons.Find(entry.name) >= 0) {
      Log::Error(where + "the button \"" + entry.name + "\" is defined twice; the later entry wins");
      ok = false;
    }
    if (!DefineButton(entry.name, entry.keys, entry.gamepadButtons)) ok = false;
  }
  return ok;
}

// Unknown names are logged and left out, but the button is still defined with the rest: of two
// keys with one unknown, it gets the other and the result is false. Even with nothing bound the
// name can be found, and scripts and touch controls can drive it.
bool Input::DefineButton(std::string_view name, const std::vector<std::string>& keys,
                         const std::vector<std::string>& gamepadButtons) {
  const std::string button(name);
  bool ok = true;
  std::vector<int> scancodes;
  for (const auto& k : keys) {
    const int sc = InputScript::ScancodeOf(k);
    if (sc < 0) {
      Log::Error("Input: button \"" + button + "\": keys: unknown key name \"" + k + "\"");
      ok = false;
    } else {
      scancodes.push_back(sc);
    }
  }
  std::vector<int> switches;
  for (const auto& g : gamepadButtons) {
    const int sw = GamepadSet::SwitchOf(g);
    if (sw < 0) {
      Log::Error("Input: button \"" + button + "\": gamepadButtons: unknown gamepad button name \"" + g +
                 "\"");
      ok = false;
    } else {
      switches.push_back(sw);
    }
  }
  (void)state_->buttons.Define(name, {std::move(scancodes), std::move(switches)});
  return ok;
}

std::vector<std::string> Input::ButtonNames() const {
  std::vector<std::string> names;
  for (const ButtonTable::Button& b : state_->buttons.All()) names.push_back(b.name);
  return names;
}

ButtonBinding Input::Binding(InputButton button) const {
  // ButtonState serves as the range check before At; an unknown handle gives an empty binding.
  return state_->ButtonState(button) ? state_->buttons.At(button.index).binding : ButtonBinding{};
}

ButtonBinding Input::DefaultBinding(InputButton button) const {
  return state_->ButtonState(button) ? state_->buttons.At(button.index).defaults : ButtonBinding{};
}

// Replaces the binding but leaves the defaults. False has two meanings: the handle is unknown and
// nothing changed, or some codes were dropped and the remaining ones were bound, which may be
// none.
bool Input::Rebind(InputButton button, ButtonBinding binding) {
  if (!state_->ButtonState(button)) return false;
  const ButtonTable::Button& b = state_->buttons.At(button.index);
  bool ok = true;
  auto keep = [&](std::vector<int>& codes, auto name, const char* what) {
    std::erase_if(codes, [&](int code) {
      // A code is valid if it has a name, so what can be bound is exactly what KeyName and
      // PadSwitchName can show.
      if (!name(code).empty()) return false;
      Log::Error("Input: button \"" + b.name + "\": " + what + " " + std::to_string(code) +
                 " is none; dropped");
      ok = false;
      return true;
    });
  };
  keep(binding.keys, KeyName, "key");
  keep(binding.padSwitches, PadSwitchName, "gamepad switch");
  state_->buttons.SetBinding(button.index, std::move(binding));
  return ok;
}

void Input::SetCapturing(bool on) {
  // Both devices listen together, so the press may come from either one.
  state_->keyboard.SetCapturing(on);
  state_->pads.SetCapturing(on);
}

std::optional<InputPress> Input::TakeCapturedPress() {
  // Both captures are emptied before choosing. If a key and a pad switch were both caught, the key
  // wins and the pad press is discarded instead of answering the next capture.
  const std::optional<int> key = state_->keyboard.TakeCaptured();
  const std::optional<int> pad = state_->pads.TakeCaptured();
  if (key) return InputPress{InputPress::Device::Key, *key};
  if (pad) return InputPress{InputPress::Device::Pad, *pad};
  return std::nullopt;
}

std::string Input::KeyName(int scancode) {
  if (scancode <= 0 || scancode >= KeyboardState::kKeyCount) return "";
  const std::string name = InputScript::KeyName(scancode);
  // A name starting with '#' counts as no name here, so Rebind drops such a key.
  return name.starts_with('#') ? "" : name;
}

std::string Input::PadSwitchName(int padSwitch) { return GamepadSet::SwitchName(padSwitch); }

bool Input::OpenGamepads() { return state_->pads.Open(); }

int Input::GamepadCount() const { return state_->pads.Count(); }

void Input::SetWindowSize(Vec2 size) {
  // A size with a zero or negative side is ignored and the last usable size stays in force.
  if (size.x > 0 && size.y > 0) state_->pointers.SetWindowSize(size);
}

// Runs once per frame, before anything reads input. The order matters: scripted actions go into
// the sources first, then the latches turn the sources into frame state, and recording comes last.
void Input::BeginFrame() {
  State& s = *state_;
  const uint64_t frame = Time::FrameCount();
  // Events from a playing script count as a person's activity, just like device events.
  if (s.scripted.PlayFrame(frame, s.buttons)) s.personPending = true;
  // Applied before the latches, so a scripted press shows in this same frame.
  s.scripted.Apply(s.buttons, s.keyboard, s.pointers);
  // Buttons first: they read the key and pad presses that the next two latches clear.
  s.buttons.Latch(s.keyboard, s.pads);
  s.keyboard.Latch();
  s.pads.ClearPresses();
  s.pointers.Latch();
  // The scroll total moves over and restarts at zero, so each notch is reported in one frame only.
  s.wheel = s.wheelPending;
  s.wheelPending = 0;
  s.personActivity = s.personPending;
  s.personPending = false;
  // Comes after the latches, so the recording is taken from the same state that this frame's
  // readers get.
  s.scripted.RecordFrame(frame, Time::UnscaledDeltaTime(), s.buttons, s.keyboard, s.pointers);
  s.inFrame = true;
}

// Later touch changes wait for the next BeginFrame, because this frame's readers have finished.
void Input::AfterRoutines(float /*delta*/, float /*unscaledDelta*/) { state_->inFrame = false; }

std::string Input::Play(InputScript script, std::function<void(bool)> onFocus) {
  return state_->scripted.Play(std::move(script), std::move(onFocus), state_->buttons);
}

const InputScript* Input::PlayingScript() const { return state_->scripted.Playing(); }

bool Input::AppendToPlayingScript(InputScriptEvent event) {
  std::string error;
  // On failure the reason comes back in `error` and is logged here; the caller gets only false.
  if (state_->scripted.Append(std::move(event), state_->buttons, error)) return true;
  Log::Error("input: " + error);
  return false;
}

void Input::StartRecording(std::string source, std::optional<uint32_t> seed) {
  state_->scripted.StartRecording(std::move(source), seed);
}

void Input::RecordFocus(bool focused) { state_->scripted.RecordFocus(focused); }

void Input::FinishRecording() { state_->scripted.FinishRecording(); }

const InputScript* Input::Recording() const { return state_->scripted.Recording(); }

bool Input::PersonActivity() {
  const State* s = CurrentState();
  return s && s->personActivity;
}

void Input::HandleEvent(const SDL_Event& e) {
  State* s = CurrentState();
  if (!s) return;
  // This first switch only notes activity. Wheel and gamepad axis motion are not listed, so they
  // do not count, while a repeated key does.
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      s->personPending = true;
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key repeats are dropped, as a held key would otherwise keep reporting presses.
      if (!e.key.repeat) s->keyboard.SetReal(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEWHEEL:
      // SDL also simulates mouse events from touches; these are skipped here and below because the
      // finger events already cover them. A flipped wheel has its sign turned back, so a preciseY
      // of 1 adds -1. Fractions add up: two events of 0.5 make one notch.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        s->wheelPending += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Handled before the filter below, which lets only the left button through as a pointer.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE)
        s->middleHeld = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        s->pointers.PointerDown(kMousePointerId, p);
      } else if (!s->pointers.PointerUp(kMousePointerId, p)) {
        // When the tracker does not take the release, its position still counts as a move.
        s->pointers.PointerMove(kMousePointerId, p);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      s->pointers.PointerMove(kMousePointerId,
                              {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      s->pointers.HandleFinger(e.tfinger, e.type);
      break;
    // Everything else is offered to the pads, which ignore events that are not theirs.
    default:
      (void)s->pads.HandleEvent(e);
      break;
  }
}

// Callers that ask every frame can keep this handle, as an index stays valid through rebinding;
// the overloads taking a name look it up on each call.
InputButton Input::FindButton(std::string_view name) {
  State* s = CurrentState();
  return s ? s->QueryButton(name) : InputButton{};
}

// Down is true only in the frame of the press, as latched; without an Input or with an unknown
// handle the answer is false.
bool Input::GetButtonDown(InputButton button) {
  const State* s = CurrentState();
  const SwitchLatch* b = s ? s->ButtonState(button) : nullptr;
  return b && b->down;
}
bool Input::GetButton(InputButton button) {
  const State* s = CurrentState();
  const SwitchLatch* b = s ? s->ButtonState(button) : nullptr;
  return b && b->held;
}
bool Input::GetButtonUp(InputButton button) {
  const State* s = CurrentState();
  const SwitchLatch* b = s ? s->ButtonState(button) : nullptr;
  return b && b->up;
}
bool Input::GetButtonDown(std::string_view name) { return GetButtonDown(FindButton(name)); }
bool Input::GetButton(std::string_view name) { return GetButton(FindButton(name)); }
bool Input::GetButtonUp(std::string_view name) { return GetButtonUp(FindButton(name)); }
// Goes straight to the table and skips the unknown-name warning, so it suits testing for an
// optional button.
bool Input::HasButton(std::string_view name) {
  const State* s = CurrentState();
  return s && s->buttons.Find(name) >= 0;
}

void Input::SetTouchPressed(InputButton button, bool down) {
  State* s = CurrentState();
  // inFrame decides the timing: between BeginFrame and AfterRoutines the button changes at once,
  // otherwise at the next latch.
  if (s && s->ButtonState(button)) s->buttons.SetTouch(button.index, down, s->inFrame, s->keyboard, s->pads);
}

bool Input::GetKeyDown(Key key) {
  const State* s = CurrentState();
  // A key for which Find gives no latch reads as not pressed.
  const SwitchLatch* k = s ? s->keyboard.Find(key) : nullptr;
  return k && k->down;
}
bool Input::GetKey(Key key) {
  const State* s = CurrentState();
  const SwitchLatch* k = s ? s->keyboard.Find(key) : nullptr;
  return k && k->held;
}
bool Input::GetKeyUp(Key key) {
  const State* s = CurrentState();
  const SwitchLatch* k = s ? s->keyboard.Find(key) : nullptr;
  return k && k->up;
}

bool Input::GetPointerDown() {
  const State* s = CurrentState();
  return s && s->pointers.Primary().down;
}
bool Input::GetPointer() {
  const State* s = CurrentState();
  return s && s->pointers.Primary().held;
}
bool Input::GetPointerUp() {
  const State* s = CurrentState();
  return s && s->pointers.Primary().up;
}
float Input::MouseWheel() {
  const State* s = CurrentState();
  // The sum latched for this frame; repeated reads give the same value and do not use it up.
  return s ? s->wheel : 0;
}

bool Input::MouseMiddleHeld() {
  const State* s = CurrentState();
  return s && s->middleHeld;
}

Vec2 Input::PointerPosition() {
  const State* s = CurrentState();
  return s ? s->pointers.PrimaryPosition() : Vec2{};
}

// The span only views storage it does not own, so copy the events that must be kept. Without an
// Input it is empty.
std::span<const PointerEvent> Input::PointerEvents() {
  const State* s = CurrentState();
  return s ? s->pointers.FrameEvents() : std::span<const PointerEvent>();
}
std::span<const ActivePointer> Input::ActivePointers() {
  const State* s = CurrentState();
  return s ? s->pointers.Active() : std::span<const ActivePointer>();
}

}  // namespace engine
