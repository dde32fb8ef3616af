#pragma once
// A named input button resolved to its place in the input settings once, so reading it each frame
// costs no name lookup. The default value names no button and reads as never pressed.

namespace engine {

struct InputButton {
  int index = -1;
  [[nodiscard]] bool Valid() const { return index >= 0; }
  bool operator==(const InputButton&) const = default;
};

}  // namespace engine
