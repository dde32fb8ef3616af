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
  // Beyond these a value read from a file is damage, not progress: a level has a handful of
  // chapters, and a position further out than this (where floats are 8 m apart) cannot be a
  // checkpoint's, while the physics' sums of it would come close to overflowing.
  static constexpr int32_t kMaxChapter = 31;
  static constexpr float kMaxCoordinate = 1e8f;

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
  // Sets each value that has the right type but cannot be progress (negative tokens, a chapter
  // outside 0..kMaxChapter, a position beyond kMaxCoordinate) to its default, and returns
  // "<key>: <reason>" for each.
  [[nodiscard]] std::vector<std::string> RefuseOutOfRange();

  bool operator==(const GameSaveData&) const = default;
};
