/*
 * Checks scripted input calls and queues them on the current Input. Each call finds that Input,
 * validates its arguments, resolves a button name to its index where there is one, and queues one
 * action that Input::BeginFrame applies later. The frame count given to Queue is the length of a
 * press, -1 for a hold without a set end, and 0 where no length applies. A false return means that
 * nothing was queued and an error line was logged.
 */
#include "engine/input/HeadlessInput.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// `what` names the calling method in the error line; on null the caller has to stop.
Input* Target(std::string_view what) {
  Input* input = Input::Current();
  if (!input) Log::Error("HeadlessInput: " + std::string(what) + " without an Input subsystem");
  return input;
}

bool ValidKey(Key key) {
  const auto k = static_cast<int>(key);
  // Accepts 1 to 511; zero and codes from 512 up are refused, and the error points to the left or
  // right key instead.
  if (k > 0 && k < 512) return true;
  Log::Error("HeadlessInput: key " + std::to_string(k) + " cannot be scripted (use the left or right key)");
  return false;
}

bool ValidPointer(int id) {
  // Both ends are valid: fingers count from 1, so kMaxTouchPointers is itself an id.
  if (id >= kMousePointerId && id <= kMaxTouchPointers) return true;
  Log::Error("HeadlessInput: pointer id " + std::to_string(id) + " is outside 0.." +
             std::to_string(kMaxTouchPointers));
  return false;
}

bool ValidFrames(int frames) {
  // Negative counts must not get through, because Queue takes -1 as a hold without an end:
  // PressKey(key, -1) would never release.
  if (frames >= 1) return true;
  Log::Error("HeadlessInput: a press must last at least one frame, not " + std::to_string(frames));
  return false;
}

}  // namespace

bool HeadlessInput::PressButton(std::string_view name, int frames) {
  Input* input = Target("PressButton");
  if (!input || !ValidFrames(frames)) return false;
  // The name is resolved now and not when the action is applied, so the button has to be defined
  // before this call. Rebinding it in between does no harm, as its index stays.
  const int index = input->ButtonIndex(name);
  if (index < 0) {
    Log::Error("HeadlessInput: no button named \"" + std::string(name) + "\"");
    return false;
  }
  input->Scripted().Queue(ScriptedInput::Action::HoldButton, index, frames, {});
  return true;
}

bool HeadlessInput::HoldButton(std::string_view name) {
  Input* input = Target("HoldButton");
  if (!input) return false;
  const int index = input->ButtonIndex(name);
  if (index < 0) {
    Log::Error("HeadlessInput: no button named \"" + std::string(name) + "\"");
    return false;
  }
  input->Scripted().Queue(ScriptedInput::Action::HoldButton, index, -1, {});
  return true;
}

bool HeadlessInput::ReleaseButton(std::string_view name) {
  Input* input = Target("ReleaseButton");
  if (!input) return false;
  const int index = input->ButtonIndex(name);
  if (index < 0) {
    Log::Error("HeadlessInput: no button named \"" + std::string(name) + "\"");
    return false;
  }
  input->Scripted().Queue(ScriptedInput::Action::ReleaseButton, index, 0, {});
  return true;
}

bool HeadlessInput::PressKey(Key key, int frames) {
  Input* input = Target("PressKey");
  // The checks stop at the first failure, so a bad call logs one error line.
  if (!input || !ValidKey(key) || !ValidFrames(frames)) return false;
  input->Scripted().Queue(ScriptedInput::Action::HoldKey, static_cast<int>(key), frames, {});
  return true;
}

bool HeadlessInput::HoldKey(Key key) {
  Input* input = Target("HoldKey");
  if (!input || !ValidKey(key)) return false;
  input->Scripted().Queue(ScriptedInput::Action::HoldKey, static_cast<int>(key), -1, {});
  return true;
}

bool HeadlessInput::ReleaseKey(Key key) {
  Input* input = Target("ReleaseKey");
  if (!input || !ValidKey(key)) return false;
  input->Scripted().Queue(ScriptedInput::Action::ReleaseKey, static_cast<int>(key), 0, {});
  return true;
}

bool HeadlessInput::PointerDown(int id, Vec2 position) {
  Input* input = Target("PointerDown");
  if (!input || !ValidPointer(id)) return false;
  input->Scripted().Queue(ScriptedInput::Action::PointerDown, id, 0, position);
  return true;
}

bool HeadlessInput::PointerMove(int id, Vec2 position) {
  Input* input = Target("PointerMove");
  if (!input || !ValidPointer(id)) return false;
  input->Scripted().Queue(ScriptedInput::Action::PointerMove, id, 0, position);
  return true;
}

bool HeadlessInput::PointerUp(int id) {
  Input* input = Target("PointerUp");
  if (!input || !ValidPointer(id)) return false;
  input->Scripted().Queue(ScriptedInput::Action::PointerUp, id, 0, {});
  return true;
}

bool HeadlessInput::PointerUp(int id, Vec2 position) {
  Input* input = Target("PointerUp");
  if (!input || !ValidPointer(id)) return false;
  // A separate action marks a release that carries a position; the overload without one passes
  // only an empty Vec2.
  input->Scripted().Queue(ScriptedInput::Action::PointerUpAt, id, 0, position);
  return true;
}

}  // namespace engine
