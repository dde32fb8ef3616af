/*
 * Merges key events from devices and scripts into one state per key that holds still for a frame.
 * SetReal and SetScripted offer each event to Swallow, which keeps back a captured key, then store
 * it and note the key in changed_. Latch works through the noted keys and the Ctrl, Shift and Alt
 * pairs, and Find hands out the result.
 */
#include "engine/input/KeyboardState.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine {

// Find casts a Key straight to an array index and Latch uses SDL's codes on the same arrays, so
// the values have to match SDL's.
static_assert(KeyboardState::kKeyCount == SDL_NUM_SCANCODES);
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Num1) == SDL_SCANCODE_1 && static_cast<int>(Key::Num0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Return) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(Key::Escape) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1 && static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::Up) == SDL_SCANCODE_UP &&
              static_cast<int>(Key::Right) == SDL_SCANCODE_RIGHT);
static_assert(static_cast<int>(Key::LeftCtrl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT);

KeyboardState::KeyboardState() {
  changed_.reserve(32);
  latched_.reserve(32);
}

// Callers must have checked the scancode, as it indexes an array here. True means the event goes
// no further: a captured key stays swallowed through its release, even if the capture has been
// taken by then.
bool KeyboardState::Swallow(int scancode, bool down) {
  bool& swallowed = swallowed_[static_cast<size_t>(scancode)];
  if (swallowed) {
    if (!down) swallowed = false;
    return true;
  }
  // A key already held is no new press, and a second key passes through while the first waits in
  // captured_.
  if (!capturing_ || captured_ || !down || Raw(scancode)) return false;
  captured_ = scancode;
  swallowed = true;
  return true;
}

std::optional<int> KeyboardState::TakeCaptured() { return std::exchange(captured_, std::nullopt); }

void KeyboardState::SetReal(int scancode, bool down) {
  if (!Valid(scancode) || Swallow(scancode, down)) return;
  real_[static_cast<size_t>(scancode)].Set(down);
  MarkChanged(scancode);
}

void KeyboardState::SetScripted(int scancode, bool down) {
  if (!Valid(scancode) || Swallow(scancode, down)) return;
  scripted_[static_cast<size_t>(scancode)].Set(down);
  MarkChanged(scancode);
}

void KeyboardState::MarkChanged(int scancode) {
  bool& marked = marked_[static_cast<size_t>(scancode)];
  if (marked) return;
  marked = true;
  changed_.push_back(scancode);
}

void KeyboardState::Latch() {
  constexpr std::array<std::array<int, 2>, 3> kEither{{{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
                                                       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
                                                       {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}}};
  // With no key changed and no flag to fall, a latch would leave every key as it is.
  const bool flagsFallen =
      std::none_of(either_.begin(), either_.end(), [](const SwitchLatch& k) { return k.down || k.up; });
  if (changed_.empty() && flagsFallen) {
    latched_.clear();
    return;
  }
  // This comes before the loop below, which clears the sawPress flags.
  for (size_t i = 0; i < kEither.size(); ++i) {
    const int a = kEither[i][0], b = kEither[i][1];
    either_[i].Latch(Raw(a) || Raw(b), SawPress(a) || SawPress(b));
  }

  latched_.swap(changed_);
  changed_.clear();
  std::sort(latched_.begin(), latched_.end());
  for (int sc : latched_) {
    const auto k = static_cast<size_t>(sc);
    marked_[k] = false;
    keys_[k].Latch(Raw(sc), SawPress(sc));
    real_[k].sawPress = false;
    scripted_[k].sawPress = false;
  }
  // A key that went down or up this frame is latched again next frame, so the flag falls.
  for (int sc : latched_) {
    const SwitchLatch& key = keys_[static_cast<size_t>(sc)];
    // A quick tap is latched three times this way: down, up, then neither. marked_ was cleared
    // above, or MarkChanged would ignore the key.
    if (key.down || key.up) MarkChanged(sc);
  }
}

// The either-side keys have to be caught before the cast to an index. Null means a key out of
// range.
const SwitchLatch* KeyboardState::Find(Key key) const {
  if (key == Key::Ctrl) return &either_[0];
  if (key == Key::Shift) return &either_[1];
  if (key == Key::Alt) return &either_[2];
  const int k = static_cast<int>(key);
  return Valid(k) ? &keys_[static_cast<size_t>(k)] : nullptr;
}

}  // namespace engine
