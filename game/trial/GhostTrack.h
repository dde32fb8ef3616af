#pragma once
// A run of the level as a ghost flies it: the keeper's pose at every few hundredths of a second of
// run time (game time since the new game, standing still on every panel), which character it was,
// and the run's chapter splits. Written as text:
//   nozzle-ghost 1
//   build <the game's version>
//   character <index> <template path>
//   split <chapter> <run seconds> <x> <y>
//   s <run seconds> <x> <y> <degrees> <chapter> <character index>
//   end <run seconds>            (only when the run reached the end)
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Files.h"

class GhostTrack final {
 public:
  struct Sample {
    double t = 0;
    engine::Vec2 position;
    float degrees = 0;
    int chapter = 0;
    int character = 0;
  };
  struct Split {
    int chapter = 0;
    double t = 0;
    engine::Vec2 position;
  };

  std::string build;
  std::vector<std::string> characters;  // template paths, by index
  std::vector<Sample> samples;          // by time
  std::vector<Split> splits;            // chapter changes, by time
  std::optional<double> end;

  // Adds a sample; one earlier than the last is ignored.
  void Add(double t, engine::Vec2 position, float degrees, int chapter, const std::string& characterTemplate);
  // The pose at `t`, between the two samples around it; the first or last sample outside them.
  // Null when there are no samples.
  [[nodiscard]] const Sample* At(double t, Sample& between) const;

  [[nodiscard]] std::string Text() const;
  [[nodiscard]] engine::WriteResult Save(const std::string& path) const {
    return engine::Files::WriteAll(path, Text());
  }
  // Reads a track written by Save. A track made by another build is refused: its poses belong to
  // a different world. False with the reason.
  [[nodiscard]] static bool Parse(const std::string& text, const std::string& thisBuild, GhostTrack& out,
                                  std::string& error);
};
