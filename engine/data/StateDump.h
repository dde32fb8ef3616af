#pragma once
// A snapshot of a running world as JSON, for checks and tests that compare runs:
//   {"frame": N, "time": scaled seconds, "scenes": ["MainLevel01"],
//    "objects": [{"path": "Level/Door", "active": true, "position": [x, y, z] (world),
//                 "rotation": degrees about z (world),
//                 "components": [{"type": "Name", "enabled": true, ...reflected fields}]}]}
// Objects are sorted by path, equal paths in creation order. Nothing in it depends on addresses
// or the wall clock, so the same headless run gives the same bytes.
#include <string>

#include "engine/platform/Files.h"

namespace engine {

class World;

class StateDump final {
 public:
  // Every live object of `world` (inactive ones included), written as above.
  [[nodiscard]] static std::string Write(const World& world);
  // The same, written to `path` atomically; a link or anything but a regular file there is
  // refused (Files::WriteRegularFile).
  [[nodiscard]] static WriteResult WriteFile(const World& world, const std::string& path);
};

}  // namespace engine
