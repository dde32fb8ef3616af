#pragma once
// The game's whole progress: what a checkpoint saved and what a Continue restores.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class FieldVisitor;
}

struct GameSaveData {
  engine::Vec3 savedPosition{};
  // All four members 0 in a new record, not the identity: a record says what was saved.
  engine::Quat savedRotation{0, 0, 0, 0};
  // Empty means that there is no saved game.
  std::string savedPlayerCharacterId;
  int32_t tokenNumber = 0;
  int32_t chapter = 0;
  bool allowContinuousShoot = false;
  // IDs of the one-time events that have occurred, in the order they first occurred.
  std::vector<std::string> occuredEvents;

  [[nodiscard]] bool HasValidSave() const { return !savedPlayerCharacterId.empty(); }

  // The file's keys, in the order they are written.
  void Reflect(engine::FieldVisitor& v);

  bool operator==(const GameSaveData&) const = default;
};
