/*
 * Turns queued actions and script lines into key, button and pointer input, and writes latched
 * frames back out as a script. PlayFrame puts the lines that are due into the same queue that
 * Queue fills, and Apply drains it; focus and quit lines skip the queue and act at once. Key and
 * button actions pass through a hold list that outlives the queue, while pointer actions go
 * straight to the tracker. PlayFrame has to run before Apply for its lines to count in that frame,
 * and RecordFrame after the latches it reads.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/ButtonTable.h"
#include "engine/input/KeyboardState.h"
#include "engine/input/PointerTracker.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace engine {

ScriptedInput::ScriptedInput() {
  ops_.reserve(16);
  holds_.reserve(16);
}

void ScriptedInput::Queue(Action action, int index, int frames, Vec2 position) {
  ops_.push_back({action, index, frames, position});
}

std::string ScriptedInput::Play(InputScript script, std::function<void(bool)> onFocus,
                                const ButtonTable& buttons) {
  // Checks every button name before anything changes, so a rejected script leaves the one already
  // playing, its cursor and the random state as they were.
  for (const InputScriptEvent& e : script.Events()) {
    const bool button = e.kind == InputScriptKind::ButtonDown || e.kind == InputScriptKind::ButtonUp;
    if (button && buttons.Find(e.button) < 0)
      return script.Source() + ":" + std::to_string(e.line) + ": no button named \"" + e.button +
             "\" is defined in the input settings";
  }
  // A script without a seed leaves the random generator as it is.
  if (const std::optional<uint32_t> seed = script.Seed()) Random::InitState(*seed);
  playing_ = std::move(script);
  playCursor_ = 0;
  playedFrame_ = 0;
  onFocus_ = std::move(onFocus);
  return "";
}

bool ScriptedInput::Append(InputScriptEvent event, const ButtonTable& buttons, std::string& error) {
  if (!playing_) {
    error = "no script is playing to add a line to";
    return false;
  }
  const bool button = event.kind == InputScriptKind::ButtonDown || event.kind == InputScriptKind::ButtonUp;
  if (button && buttons.Find(event.button) < 0) {
    error = "no button named \"" + event.button + "\" is defined in the input settings";
    return false;
  }
  // Once frame 5 has been played, a line for frame 5 is refused and one for frame 6 is accepted.
  // Right after Play the last played frame is 0, so frame 0 is refused too.
  if (event.frame <= playedFrame_) {
    error = "frame " + std::to_string(event.frame) + " has begun already; a line for it comes too late";
    return false;
  }
  if (!playing_->Add(std::move(event))) {
    error = "the line comes before the script's last one";
    return false;
  }
  return true;
}

bool ScriptedInput::PlayFrame(uint64_t frame, const ButtonTable& buttons) {
  if (!playing_) return false;
  playedFrame_ = frame;
  bool person = false;
  const auto events = playing_->Events();
  // Takes lines of earlier frames as well, so a jump in the frame number delays lines but does not
  // drop them.
  while (playCursor_ < events.size() && events[playCursor_].frame <= frame) {
    const InputScriptEvent& e = events[playCursor_++];
    // Focus changes count as a person's input here, along with buttons, keys and pointers.
    if (e.kind != InputScriptKind::Delta && e.kind != InputScriptKind::Seed &&
        e.kind != InputScriptKind::Quit)
      person = true;
    switch (e.kind) {
      case InputScriptKind::ButtonDown:
        Queue(Action::HoldButton, buttons.Find(e.button), -1);
        break;
      case InputScriptKind::ButtonUp:
        Queue(Action::ReleaseButton, buttons.Find(e.button), 0);
        break;
      case InputScriptKind::KeyDown:
        Queue(Action::HoldKey, e.code, -1);
        break;
      case InputScriptKind::KeyUp:
        Queue(Action::ReleaseKey, e.code, 0);
        break;
      case InputScriptKind::PointerDown:
        Queue(Action::PointerDown, e.code, 0, e.position);
        break;
      case InputScriptKind::PointerMove:
        Queue(Action::PointerMove, e.code, 0, e.position);
        break;
      case InputScriptKind::PointerUp:
        // An Up line without a position is released wherever the pointer is when Apply reaches it.
        Queue(e.hasPosition ? Action::PointerUpAt : Action::PointerUp, e.code, 0, e.position);
        break;
      case InputScriptKind::FocusLost:
      case InputScriptKind::FocusGained:
        if (onFocus_) onFocus_(e.kind == InputScriptKind::FocusGained);
        break;
      case InputScriptKind::Quit:
        Application::Quit();
        break;
      case InputScriptKind::Delta:  // read by whoever runs the frames (InputScript::DeltaAt)
      case InputScriptKind::Seed:   // applied when the script started
        break;
    }
  }
  return person;
}

// Keeps at most one hold per key or button; a second hold replaces the frames left. Zero frames
// does not remove an entry: it stays for Apply to report the release and then erase it. A release
// with no matching hold does nothing.
void ScriptedInput::SetHold(bool isKey, int index, int frames) {
  for (auto& h : holds_) {
    if (h.isKey == isKey && h.index == index) {
      h.framesLeft = frames;
      return;
    }
  }
  if (frames != 0) holds_.push_back({isKey, index, frames});
}

void ScriptedInput::Apply(ButtonTable& buttons, KeyboardState& keys, PointerTracker& pointers) {
  for (const Op& op : ops_) {
    switch (op.action) {
      case Action::HoldButton:
      case Action::HoldKey:
        SetHold(op.action == Action::HoldKey, op.index, op.frames);
        break;
      case Action::ReleaseButton:
      case Action::ReleaseKey:
        SetHold(op.action == Action::ReleaseKey, op.index, 0);
        break;
      case Action::PointerDown:
        pointers.PointerDown(op.index, op.position);
        break;
      case Action::PointerMove:
        // The mouse may move while up, as a hover; a finger has a position only while it touches.
        if (op.index != kMousePointerId && !pointers.IsDown(op.index)) {
          Log::Error("HeadlessInput: pointer " + std::to_string(op.index) + " moved while not down");
        } else {
          pointers.PointerMove(op.index, op.position);
        }
        break;
      case Action::PointerUp:
      case Action::PointerUpAt: {
        // Read here and not when queued, so moves earlier in the same queue are included.
        const Vec2 at = op.action == Action::PointerUpAt ? op.position : pointers.PositionOf(op.index);
        if (!pointers.PointerUp(op.index, at))
          Log::Error("HeadlessInput: pointer " + std::to_string(op.index) + " released while not down");
        break;
      }
    }
  }
  ops_.clear();

  // Reports each hold, then counts it down. A hold of 2 frames is reported down in two Apply calls
  // and up in the third, which also erases it. A count of -1 is not decremented, so it lasts until
  // a release sets it to 0.
  for (size_t i = 0; i < holds_.size();) {
    Hold& h = holds_[i];
    const bool down = h.framesLeft != 0;
    if (h.isKey) {
      keys.SetScripted(h.index, down);
    } else {
      buttons.SetScript(h.index, down);
    }
    if (!down) {
      // The next hold slides into this index, so the index must not advance.
      holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (h.framesLeft > 0) --h.framesLeft;
    ++i;
  }
}

void ScriptedInput::StartRecording(std::string source, std::optional<uint32_t> seed) {
  recording_.emplace(std::move(source));
  // Differs from any real frame time, so the first recorded frame writes its delta.
  recordedDelta_ = -1;
  // Without a given seed one is drawn and the generator restarted from it, so the recorded seed
  // reproduces the numbers that follow.
  const uint32_t used = seed.value_or(Random::UInt());
  Random::InitState(used);
  InputScriptEvent e(0, InputScriptKind::Seed);
  e.seed = used;
  (void)recording_->Add(std::move(e));
}

void ScriptedInput::RecordFocus(bool focused) {
  if (!recording_) return;
  // A focus change before the first frame is filed under frame 1.
  const uint64_t frame = std::max<uint64_t>(Time::FrameCount(), 1);
  (void)recording_->Add(
      InputScriptEvent(frame, focused ? InputScriptKind::FocusGained : InputScriptKind::FocusLost));
}

// Adds the closing quit line but keeps the recording, so Recording() can still return it.
void ScriptedInput::FinishRecording() {
  if (!recording_) return;
  (void)recording_->Add(InputScriptEvent(std::max<uint64_t>(Time::FrameCount(), 1), InputScriptKind::Quit));
}

void ScriptedInput::RecordFrame(uint64_t frame, float delta, const ButtonTable& buttons,
                                const KeyboardState& keys, const PointerTracker& pointers) {
  if (!recording_) return;
  // Writes a delta only when it changes: 0.02, 0.02, 0.01 gives two lines. The remembered value
  // moves on only if the line was accepted, so a refused one is tried again next frame.
  if (delta != recordedDelta_) {
    InputScriptEvent e(frame, InputScriptKind::Delta);
    e.delta = delta;
    if (recording_->Add(std::move(e))) recordedDelta_ = delta;
  }
  for (const ButtonTable::Button& b : buttons.All()) {
    // Only changes are recorded, and a latch never has down and up set together. A tap released
    // before its latch is therefore written as a down in one frame and an up in a later one.
    if (!b.state.down && !b.state.up) continue;
    InputScriptEvent e(frame, b.state.down ? InputScriptKind::ButtonDown : InputScriptKind::ButtonUp);
    e.button = b.name;
    (void)recording_->Add(std::move(e));
  }
  for (int sc : keys.LatchedKeys()) {
    // Find returns null only outside the scancode range, and latched keys lie inside it. A key
    // latched just to clear its flags has neither set and is skipped.
    const SwitchLatch& k = *keys.Find(static_cast<Key>(sc));
    if (!k.down && !k.up) continue;
    InputScriptEvent e(frame, k.down ? InputScriptKind::KeyDown : InputScriptKind::KeyUp);
    e.code = sc;
    (void)recording_->Add(std::move(e));
  }
  for (const PointerEvent& p : pointers.FrameEvents()) {
    const InputScriptKind kind = p.type == PointerEventType::Down   ? InputScriptKind::PointerDown
                                 : p.type == PointerEventType::Move ? InputScriptKind::PointerMove
                                                                    : InputScriptKind::PointerUp;
    InputScriptEvent e(frame, kind);
    e.code = p.id;
    e.position = p.position;
    // Marks the release position as present, so playback lifts the pointer there instead of at its
    // last known place.
    e.hasPosition = p.type == PointerEventType::Up;
    (void)recording_->Add(std::move(e));
  }
}

}  // namespace engine
