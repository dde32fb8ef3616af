/*
 * Turns SDL game controller events into on/off switches, with one slot per pad, which the named
 * buttons then poll. HandleEvent finds the slot by SDL instance id and hands the change to
 * SetSwitch, which records it in the slot or gives the press to a running capture. A press stays
 * readable until ClearPresses, so that call has to come after the buttons have latched. A slot is
 * free while its instance is negative, and padsInUse_ has to match the slots taken, because reads
 * are skipped when it is zero.
 */
#include "engine/input/GamepadSet.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Button values index the switch array directly, so the triggers must start where SDL's button
// range ends. An SDL with more buttons stops the build here instead of sharing a slot with the
// left trigger.
static_assert(GamepadSet::kLeftTriggerSwitch == SDL_CONTROLLER_BUTTON_MAX);
// A trigger counts as pressed past half-way and as released below a quarter, so a trigger resting
// near the threshold does not chatter.
constexpr Sint16 kTriggerPress = 16384;
// For example, the values 0, 17000, 12000, 8000 press at 17000, stay pressed at 12000 and release
// at 8000.
constexpr Sint16 kTriggerRelease = 8192;

}  // namespace

GamepadSet::~GamepadSet() {
  // Controllers are closed while the subsystem still runs. The quit is tied to opened_ so that it
  // pairs with exactly one successful init.
  for (Pad& p : pads_) Close(p);
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadSet::SwitchOf(const std::string& name) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  if (b != SDL_CONTROLLER_BUTTON_INVALID) return static_cast<int>(b);
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
  if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return kLeftTriggerSwitch;
  if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return kRightTriggerSwitch;
  // Unknown names end here, and so do stick axes such as "leftx", since only the two triggers act
  // as switches.
  return -1;
}

std::string GamepadSet::SwitchName(int padSwitch) {
  const char* name = nullptr;
  if (padSwitch == kLeftTriggerSwitch) {
    name = SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  } else if (padSwitch == kRightTriggerSwitch) {
    name = SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  } else if (padSwitch >= 0 && padSwitch < kLeftTriggerSwitch) {
    name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(padSwitch));
  }
  // SDL gives null for a value it has no name for, and a std::string must not be built from null.
  return name ? name : "";
}

bool GamepadSet::Open() {
  if (opened_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: gamepads are not available: ") + SDL_GetError());
    return false;
  }
  opened_ = true;
  return true;
}

int GamepadSet::Count() const { return padsInUse_; }

GamepadSet::Pad* GamepadSet::Find(int32_t instance, bool create) {
  for (auto& p : pads_)
    if (p.instance == instance) return &p;
  if (!create) return nullptr;
  for (auto& p : pads_) {
    if (p.instance < 0) {
      // The slot is reset before reuse, so the new pad starts with no switch held or swallowed.
      p = Pad{};
      p.instance = instance;
      ++padsInUse_;
      return &p;
    }
  }
  return nullptr;
}

// Also works on a free slot, as the destructor runs it over the whole array; the instance check
// keeps padsInUse_ from dropping below zero.
void GamepadSet::Close(Pad& pad) {
  if (pad.controller) SDL_GameControllerClose(pad.controller);
  if (pad.instance >= 0) {
    --padsInUse_;
    changed_ = true;  // what it held lets go
  }
  pad = Pad{};
}

void GamepadSet::OpenDevice(int deviceIndex) {
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex), false)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("Input: a gamepad was connected but cannot be opened: ") + SDL_GetError());
    return;
  }
  // The added event carries a device index, but later events name the pad by instance id, so the
  // slot is keyed by the latter.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  Pad* pad = Find(id, true);
  if (!pad) {
    Log::Warning("Input: more than 8 gamepads; the new one is ignored");
    // No slot took ownership of the handle, so it is closed here.
    SDL_GameControllerClose(gc);
    return;
  }
  pad->controller = gc;
  const char* padName = SDL_GameControllerName(gc);
  Log::Info(std::string("Input: gamepad connected: ") + (padName ? padName : "unnamed"));
}

// Emptying captured_ also lets the next capture take a press, since SetSwitch takes one only while
// it is empty.
std::optional<int> GamepadSet::TakeCaptured() { return std::exchange(captured_, std::nullopt); }

void GamepadSet::SetSwitch(Pad& pad, int padSwitch, bool down) {
  const auto index = static_cast<size_t>(padSwitch);
  SwitchSource& source = pad.switches[index];
  // A captured press never reaches the switch: repeats are dropped, and the release only ends the
  // swallowing, so the next press counts again.
  if (pad.swallowed[index]) {
    if (!down) pad.swallowed[index] = false;
    return;
  }
  // A switch already held when capturing starts is not taken, even if a held trigger keeps
  // reporting motion.
  if (capturing_ && !captured_ && down && !source.raw) {
    captured_ = padSwitch;
    pad.swallowed[index] = true;
    return;
  }
  source.Set(down);
  changed_ = true;
}

void GamepadSet::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenDevice(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Its held buttons simply stop counting; the named buttons they held read up next frame.
      if (Pad* pad = Find(e.cdevice.which, false)) {
        Close(*pad);
        Log::Info("Input: gamepad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // SetSwitch indexes its arrays without a check, so the range is checked here.
      if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
        if (Pad* pad = Find(e.cbutton.which, true))
          SetSwitch(*pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = e.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
      if (Pad* pad = Find(e.caxis.which, true)) {
        const int index = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kLeftTriggerSwitch : kRightTriggerSwitch;
        // Values from 8192 to 16383 pass neither test and leave the switch as it was.
        if (e.caxis.value >= kTriggerPress) SetSwitch(*pad, index, true);
        if (e.caxis.value < kTriggerRelease) SetSwitch(*pad, index, false);
      }
      break;
    }
    default:
      break;
  }
}

bool GamepadSet::AnyRaw(int padSwitch) const {
  if (padSwitch < 0 || padSwitch >= kSwitchCount) return false;
  return std::any_of(pads_.begin(), pads_.end(), [padSwitch](const Pad& p) {
    return p.instance >= 0 && p.switches[static_cast<size_t>(padSwitch)].raw;
  });
}

bool GamepadSet::AnySawPress(int padSwitch) const {
  if (padSwitch < 0 || padSwitch >= kSwitchCount) return false;
  return std::any_of(pads_.begin(), pads_.end(), [padSwitch](const Pad& p) {
    return p.instance >= 0 && p.switches[static_cast<size_t>(padSwitch)].sawPress;
  });
}

void GamepadSet::ClearPresses() {
  // Cleared before the early return: closing the last pad sets the flag and brings the count to
  // zero, and the flag would otherwise stay set.
  changed_ = false;
  if (padsInUse_ == 0) return;
  for (Pad& p : pads_)
    if (p.instance >= 0)
      for (SwitchSource& s : p.switches) s.sawPress = false;
}

}  // namespace engine
