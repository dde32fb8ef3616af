/*
 * Turns the seconds gathered per frame into percentile figures, leaving the ordering work to the
 * printing at the end so that recording stays a plain append.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

void FrameStats::Reserve(int64_t frames) {
  // A run with no frame count grows as it goes; a bounded one never reallocates.
  if (frames <= 0) return;
  // Capped at 16,777,216 entries, 128 MiB of doubles per vector, so that a huge frame count does
  // not claim memory to match up front.
  const auto n = static_cast<size_t>(std::min<int64_t>(frames, int64_t{1} << 24));
  frameSeconds_.reserve(n);
  drawnWorkSeconds_.reserve(n);
  presentSeconds_.reserve(n);
}

double FrameStats::PercentileOf(const std::vector<double>& seconds, double percent) {
  if (seconds.empty()) return 0;
  std::vector<double> sorted = seconds;
  // Nearest rank: for 10 samples, 99 percent gives ceil(9.9) = 10, so index 9, the largest. The
  // clamp turns rank 0, from 0 percent, into the smallest sample.
  const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()));
  const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
  // Only the element at index has to land in its sorted place, which costs less than a full sort.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

void FrameStats::Print(std::FILE* out, double simulatedSeconds, double wallSeconds) const {
  const double realTime = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0;
  std::fprintf(out, "frames: %zu\n", frameSeconds_.size());
  std::fprintf(out, "simulated time: %.3f s\n", simulatedSeconds);
  std::fprintf(out, "wall time: %.3f s (%.1f x real time)\n", wallSeconds, realTime);
  std::fprintf(out, "frame time p50: %.3f ms\n", Percentile(50) * 1000);
  std::fprintf(out, "frame time p99: %.3f ms\n", Percentile(99) * 1000);
  std::fprintf(out, "frame time max: %.3f ms\n", Percentile(100) * 1000);
  std::fprintf(out, "drawn frames: %zu\n", drawnWorkSeconds_.size());
  std::fprintf(out, "drawn frame work p50: %.3f ms\n", PercentileOf(drawnWorkSeconds_, 50) * 1000);
  std::fprintf(out, "drawn frame work p99: %.3f ms\n", PercentileOf(drawnWorkSeconds_, 99) * 1000);
  std::fprintf(out, "present p50: %.3f ms\n", PercentileOf(presentSeconds_, 50) * 1000);
  std::fprintf(out, "present p99: %.3f ms\n", PercentileOf(presentSeconds_, 99) * 1000);
  std::fflush(out);
}
