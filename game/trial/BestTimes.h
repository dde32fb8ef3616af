#pragma once
// The player's best run, kept in the data folder beside the save: BestTimes.json (the total and
// each chapter's time, with the run's sparks and deaths) and BestRun.ghost (its track, which the
// ghost flies). Both are written like the save, atomically and durably; a file that cannot be
// read is kept aside as "<file>.damaged" and reported, and the game goes on as if there were no
// best run yet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/platform/Files.h"
#include "game/trial/GhostTrack.h"

struct BestRecord {
  int32_t version = 1;
  double total = 0;              // seconds of run time
  std::vector<float> chapters;  // each chapter's own seconds, in order
  int32_t sparks = 0;
  int32_t deaths = 0;

  void Reflect(engine::FieldVisitor& v);
  // A finished run's record: its chapters are the stretches between the track's splits.
  [[nodiscard]] static BestRecord FromRun(const GhostTrack& track, int32_t sparks, int32_t deaths);
};

class BestTimes final {
 public:
  BestTimes() = delete;
  static constexpr const char* kTimesFile = "BestTimes.json";
  static constexpr const char* kGhostFile = "BestRun.ghost";

  // The best run kept in `folder`, or none (missing, or damaged: kept aside and reported).
  [[nodiscard]] static std::optional<BestRecord> Load(const std::string& folder);
  // Its ghost, or none (missing, damaged or from another build: reported).
  [[nodiscard]] static std::optional<GhostTrack> LoadGhost(const std::string& folder, const std::string& build);
  // Keeps `record` and `track` as the best run. The times are written last, so a best time on
  // disk always has its ghost beside it. While the data folder is kept in memory (the menu's
  // demo) nothing is written.
  [[nodiscard]] static engine::WriteResult Save(const std::string& folder, const BestRecord& record,
                                                const GhostTrack& track);
};
