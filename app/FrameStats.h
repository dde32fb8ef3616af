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
  // A frame that was drawn: its seconds of work, and the seconds its present took (the display's
  // copy of the picture, or the wait for it), which are not counted as work.
  void RecordDrawn(double workSeconds, double presentSeconds) {
    drawnWorkSeconds_.push_back(workSeconds);
    presentSeconds_.push_back(presentSeconds);
  }

  // Eleven lines, one figure each, in a stable format (scripts read them):
  //   frames: N / simulated time: S s / wall time: W s (R x real time) /
  //   frame time p50|p99|max: T ms / drawn frames: N / drawn frame work p50|p99: T ms /
  //   present p50|p99: T ms
  void Print(std::FILE* out, double simulatedSeconds, double wallSeconds) const;

  // The nearest-rank percentile (0..100) of the recorded frame times, in seconds; 0 with none.
  [[nodiscard]] double Percentile(double percent) const { return PercentileOf(frameSeconds_, percent); }
  // The same of the drawn frames' work.
  [[nodiscard]] double DrawnWorkPercentile(double percent) const {
    return PercentileOf(drawnWorkSeconds_, percent);
  }

 private:
  [[nodiscard]] static double PercentileOf(const std::vector<double>& seconds, double percent);
  std::vector<double> frameSeconds_;
  std::vector<double> drawnWorkSeconds_;
  std::vector<double> presentSeconds_;
};
