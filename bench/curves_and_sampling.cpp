// Cost of evaluating a long designer path and of drawing many Poisson-disc points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/platform/Random.h"
#include "game/level/Curves.h"
#include "game/utils/PoissonDiscSampler.h"

namespace {

std::vector<engine::Vec3> WavyControlPoints(int segments) {
  std::vector<engine::Vec3> points;
  for (int i = 0; i <= segments * 3; ++i) {
    const float x = static_cast<float>(i);
    points.push_back({x, 3.0f * std::sin(x * 0.7f), 0.5f * std::cos(x * 0.3f)});
  }
  return points;
}

// A 100-segment Bezier path at 100 steps per segment: 10,001 samples with frames.
void BM_BezierPath100Segments100Steps(benchmark::State& state) {
  const std::vector<engine::Vec3> points = WavyControlPoints(100);
  for (auto _ : state) {
    auto curve = Curves::EvalBezier(points, 100, {0, 1, 0});
    benchmark::DoNotOptimize(curve);
  }
  state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(BM_BezierPath100Segments100Steps)->Unit(benchmark::kMicrosecond);

// The per-frame lookups a path mover makes on that path.
void BM_PathLookup(benchmark::State& state) {
  const auto curve = Curves::EvalBezier(WavyControlPoints(100), 100, {0, 1, 0});
  float t = 0;
  for (auto _ : state) {
    t += 0.000123f;
    if (t > 1) t -= 1;
    benchmark::DoNotOptimize(Curves::LerpTranslation(*curve, t));
    benchmark::DoNotOptimize(Curves::LerpOrientation(*curve, t));
  }
}
BENCHMARK(BM_PathLookup);

// 10,000 points from a rectangle large enough to hold more, so the run measures taking exactly
// that many (the sequence is lazy); construction (the grid) is included.
void BM_Poisson10000Points(benchmark::State& state) {
  engine::Random::InitState(42);
  for (auto _ : state) {
    VantleUtils::PoissonDiscSampler sampler(150, 150, 1);
    int n = 0;
    for (engine::Vec2 p : sampler.Samples()) {
      benchmark::DoNotOptimize(p);
      if (++n == 10000) break;
    }
    if (n != 10000) state.SkipWithError("the rectangle ran out of points");
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Poisson10000Points)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
