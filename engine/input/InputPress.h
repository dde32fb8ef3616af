#pragma once
// One key or gamepad switch pressed, as a capture for rebinding reports it.

namespace engine {

struct InputPress {
  enum class Device { Key, Pad };
  Device device = Device::Key;
  int code = 0;  // a scancode for a key, a GamepadSet switch for a pad
  bool operator==(const InputPress&) const = default;
};

}  // namespace engine
