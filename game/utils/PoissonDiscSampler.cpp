/*
 * Points are grown outwards from earlier ones: a random active point gets up to k tries at a
 * neighbour in the ring around it, and leaves the active list when all of them fail. The grid
 * makes the spacing test local, since only the cells near a candidate are read. Each accepted
 * point goes into both the list and the grid, and both persist between passes, so only the pending
 * flag marks a new pass.
 */
#include "game/utils/PoissonDiscSampler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

using engine::Vec2;

namespace VantleUtils {
namespace {
using engine::kTwoPi;
constexpr float kSqrt2 = 1.4142135f;
// A cell holding the zero vector is empty.
constexpr float kEmptyCell2 = 1e-5f * 1e-5f;

bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

PoissonDiscSampler::PoissonDiscSampler(float width, float height, float radius) {
  if (!Usable(width) || !Usable(height) || !Usable(radius)) {
    engine::Log::Error("PoissonDiscSampler needs a positive width, height and radius.");
    return;
  }
  rect = {0, 0, width, height};
  radius2 = radius * radius;
  // The cell's diagonal equals the radius, so two points that keep their distance cannot share a
  // cell, and one Vec2 per cell is enough. Radius 1 and width 10 give cells of 0.707 and 15
  // columns.
  cellSize = radius / kSqrt2;
  columns_ = static_cast<int>(std::ceil(width / cellSize));
  rows_ = static_cast<int>(std::ceil(height / cellSize));
  grid.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Vec2{});
}

PoissonDiscSampler::SampleRange PoissonDiscSampler::Samples() {
  // After a refused construction the grid is empty; the flag then stays false and the first
  // request ends the pass instead of writing to a missing cell.
  firstPending_ = !grid.empty();
  return SampleRange(this);
}

size_t PoissonDiscSampler::CellIndex(GridPos g) const {
  const int cx = std::clamp(g.x, 0, columns_ - 1);
  const int cy = std::clamp(g.y, 0, rows_ - 1);
  return static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx);
}

std::optional<Vec2> PoissonDiscSampler::NextSample() {
  if (firstPending_) {
    firstPending_ = false;
    const float x = engine::Random::Value() * rect.width;
    const float y = engine::Random::Value() * rect.height;
    return AddSample({x, y});
  }
  while (!activeSamples.empty()) {
    const size_t count = activeSamples.size();
    // The product can round up to count itself when converted to float, hence the limit at the
    // last index.
    const size_t i =
        std::min(static_cast<size_t>(engine::Random::Value() * static_cast<float>(count)), count - 1);
    const Vec2 s = activeSamples[i];
    for (int attempt = 0; attempt < k; ++attempt) {
      const float angle = kTwoPi * engine::Random::Value();
      // Uniform by area over the ring between radius and twice the radius.
      const float r = std::sqrt(radius2 + 3.0f * engine::Random::Value() * radius2);
      // A draw of 0 puts w at exactly the radius from s, and a draw near 1 at almost sqrt(4 *
      // radius2), twice the radius.
      const Vec2 w = s + Vec2{std::cos(angle), std::sin(angle)} * r;
      const bool inside =
          w.x >= rect.x && w.x < rect.x + rect.width && w.y >= rect.y && w.y < rect.y + rect.height;
      if (inside && IsFarEnough(w)) return AddSample(w);
    }
    // The last entry fills the gap, which avoids shifting the rest; order does not matter, as
    // entries are picked at random.
    activeSamples[i] = activeSamples.back();
    activeSamples.pop_back();
  }
  return std::nullopt;
}

bool PoissonDiscSampler::IsFarEnough(Vec2 sample) const {
  const GridPos g(sample, cellSize);
  // Two cells each way span 1.41 radii, so a point outside this block is farther off than the
  // radius.
  const int xmin = std::max(g.x - 2, 0), xmax = std::min(g.x + 2, columns_ - 1);
  const int ymin = std::max(g.y - 2, 0), ymax = std::min(g.y + 2, rows_ - 1);
  // Every cell is read without early exits: the branches of a per-cell test mispredict often
  // enough to cost more than the few extra reads.
  bool tooClose = false;
  for (int y = ymin; y <= ymax; ++y) {
    const Vec2* row = grid.data() + static_cast<size_t>(y) * static_cast<size_t>(columns_);
    for (int x = xmin; x <= xmax; ++x) {
      const Vec2 s = row[x];
      const bool occupied = s.SqrLength() >= kEmptyCell2;
      tooClose |= occupied & ((s - sample).SqrLength() < radius2);
    }
  }
  return !tooClose;
}

Vec2 PoissonDiscSampler::AddSample(Vec2 sample) {
  activeSamples.push_back(sample);
  grid[CellIndex(GridPos(sample, cellSize))] = sample;
  return sample;
}

}  // namespace VantleUtils
