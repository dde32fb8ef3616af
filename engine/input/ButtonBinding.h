#pragma once
// What holds a named button: its keys (scancodes, see Key.h) and its gamepad switches (see
// GamepadSet), each in the order the settings list them.
#include <vector>

namespace engine {

struct ButtonBinding {
  std::vector<int> keys;
  std::vector<int> padSwitches;
  bool operator==(const ButtonBinding&) const = default;
};

}  // namespace engine
