#pragma once
// Frame-time figures of one run, for --stats: how long each frame took on the wall clock, and how
// much game time the run simulated.
#include <cstdint>
#include <cstdio>
#include <vector>

class FrameStats final {
 public:
  // Room for `frames` frames up front, so recording allocates nothing while the run goes.
  void Reserve(int64_t frames);
  // One frame's wall-clock seconds.
  void Record(double seconds) { frameSeconds_.push_back(seconds); }

  // Six lines, one figure each, in a stable format (scripts read them):
  //   frames: N / simulated time: S s / wall time: W s (R x real time) /
  //   frame time p50|p99|max: T ms
  void Print(std::FILE* out, double simulatedSeconds, double wallSeconds) const;

  // The nearest-rank percentile (0..100) of the recorded frame times, in seconds; 0 with none.
  [[nodiscard]] double Percentile(double percent) const;

 private:
  std::vector<double> frameSeconds_;
};
