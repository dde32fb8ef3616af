/*
 * Stores the best run as two files, a JSON record of times and a ghost track, and reads each back
 * on its own. Loading treats a missing file as no best run, and one that fails to read or check is
 * kept aside with a warning. Saving writes the ghost first and goes on to the times only if that
 * succeeded.
 */
#include "game/trial/BestTimes.h"

#include "engine/data/JsonIO.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace {
constexpr size_t kMaxTimesBytes = 64 * 1024;
constexpr size_t kMaxGhostBytes = 16 * 1024 * 1024;

void KeepDamaged(const std::string& path, const std::string& why) {
  // Kept before logging, so the line can name the copy.
  const bool kept = engine::DamagedFile::Keep(path);
  engine::Log::Warning(path + ": " + why + "; no best run is shown" +
                       (kept ? "; the file is kept as " + engine::DamagedFile::CopyPath(path) : ""));
}
}  // namespace

void BestRecord::Reflect(engine::FieldVisitor& v) {
  v("version", version);
  v("total", total);
  v("chapters", chapters);
  v("sparks", sparks);
  v("deaths", deaths);
}

BestRecord BestRecord::FromRun(const GhostTrack& track, int32_t sparks, int32_t deaths) {
  BestRecord record;
  // Uses the track's end, failing that the last sample's time, and 0 for a track with neither.
  record.total = track.end.value_or(track.samples.empty() ? 0 : track.samples.back().t);
  double from = 0;
  for (const GhostTrack::Split& split : track.splits) {
    record.chapters.push_back(static_cast<float>(split.t - from));
    from = split.t;
  }
  // The last chapter has no split of its own. Splits at 30 and 75 with a total of 100 give
  // chapters of 30, 45 and 25; no splits give one chapter of 100.
  record.chapters.push_back(static_cast<float>(record.total - from));
  record.sparks = sparks;
  record.deaths = deaths;
  return record;
}

std::optional<BestRecord> BestTimes::Load(const std::string& folder) {
  const std::string path = engine::Paths::Join(folder, kTimesFile);
  if (!engine::Files::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<std::string> text = engine::Files::ReadAll(path, error, kMaxTimesBytes);
  if (!text) {
    KeepDamaged(path, error);
    return std::nullopt;
  }
  BestRecord record;
  engine::JsonReadOptions options;
  options.fileName = path;
  if (!engine::ReadJson(engine::DamagedFile::WithoutUtf8Bom(*text), record, options, error)) {
    KeepDamaged(path, error);
    return std::nullopt;
  }
  // Written as a negated comparison so that a NaN total is refused too; total <= 0 would let it
  // through.
  if (!(record.total > 0) || record.chapters.empty() || record.sparks < 0 || record.deaths < 0) {
    KeepDamaged(path, "not a finished run's times");
    return std::nullopt;
  }
  return record;
}

std::optional<GhostTrack> BestTimes::LoadGhost(const std::string& folder, const std::string& build) {
  const std::string path = engine::Paths::Join(folder, kGhostFile);
  if (!engine::Files::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<std::string> text = engine::Files::ReadAll(path, error, kMaxGhostBytes);
  GhostTrack track;
  // When reading failed, Parse is skipped and error still holds the read's reason.
  if (!text || !GhostTrack::Parse(*text, build, track, error)) {
    // Another build's ghost is not damaged, only not this world's: it stays as it is.
    if (text && text->rfind("nozzle-ghost", 0) == 0 && error.find("recorded by nozzle") != std::string::npos) {
      // This case is recognised by words in Parse's error text, so the two must change together.
      engine::Log::Info("The best run's ghost is not raced: " + error);
    } else {
      KeepDamaged(path, error);
    }
    return std::nullopt;
  }
  return track;
}

engine::WriteResult BestTimes::Save(const std::string& folder, const BestRecord& record, const GhostTrack& track) {
  // The menu's demo flies with the player's files left alone: its run is nobody's best.
  if (engine::Paths::PersistentDataInMemory()) return {true, ""};
  engine::WriteResult written = track.Save(engine::Paths::Join(folder, kGhostFile));
  if (!written) return written;
  // Reflect is not const, so the writer gets a copy of the const record.
  BestRecord copy = record;
  engine::JsonWriteOptions options;
  return engine::Files::WriteAll(engine::Paths::Join(folder, kTimesFile), engine::WriteJson(copy, options));
}
