/*
 * Checks low-discrepancy points, their mappings onto a hemisphere and a disk, the basis built
 * around a normal, and Poisson-disc sampling. Sequence values are compared with separate
 * double-precision calculations, while the mappings are judged mainly by geometry: unit lengths,
 * right angles, radii and a known mean. Hammersley sets also serve as evenly spread input for the
 * mapping tests. The sampler hands out points lazily and keeps its state between passes, so a test
 * that draws points seeds the engine's random state first and the order of its loops matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ranges>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/utils/LowDiscrepancySequence.h"
#include "game/utils/PoissonDiscSampler.h"
#include "tests/support/NearAssertions.h"

using engine::Vec2;
using engine::Vec3;
using VantleUtils::LowDiscrepancySequence;
using VantleUtils::PoissonDiscSampler;

// Lets the tests call the disk mapping directly. The qualified name defines a struct that the
// namespace must already have declared, so the two names have to change together.
struct VantleUtils::LowDiscrepancySequenceProbe {
  static Vec2 MapToDisk(Vec2 p) { return LowDiscrepancySequence::ShirleyChiuMapToDisk(p); }
};

namespace {

// Radical inverse in double from the digit string, written independently of the float loop.
double RadicalInverse(int i, int base) {
  std::vector<int> digits;  // least significant first
  for (; i > 0; i /= base) digits.push_back(i % base);
  double result = 0;
  // The least significant digit weighs most: 5 in base 3 has digits 2 then 1, giving 2/3 + 1/9 =
  // 7/9. Zero has no digits and gives 0.
  double scale = 1.0 / base;
  for (int d : digits) {
    result += d * scale;
    scale /= base;
  }
  return result;
}

// Base 2: mirror the bits of i about the binary point.
double BitReversed(uint32_t i) {
  uint32_t r = 0;
  for (int b = 0; b < 32; ++b)
    if (i & (1u << b)) r |= 1u << (31 - b);
  // Dividing by 2^32 makes the top bit worth one half: i = 6 sets bits 30 and 29, giving 0.25 +
  // 0.125 = 0.375. A double holds all 32 bits exactly.
  return r / 4294967296.0;
}

}  // namespace

TEST(LowDiscrepancySequence, HaltonIsTheRadicalInverse) {
  EXPECT_FLOAT_EQ(LowDiscrepancySequence::GenerateHalton(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(LowDiscrepancySequence::GenerateHalton(2, 2), 0.25f);
  EXPECT_FLOAT_EQ(LowDiscrepancySequence::GenerateHalton(3, 2), 0.75f);
  for (int b : {2, 3, 5, 7}) EXPECT_EQ(LowDiscrepancySequence::GenerateHalton(0, b), 0.0f);
  // The stride shares no factor with 2, 3, 5 or 10, so every last digit in those bases turns up.
  for (int i = 0; i < 2000; i += 7) {
    EXPECT_NEAR(LowDiscrepancySequence::GenerateHalton(i, 2), BitReversed(static_cast<uint32_t>(i)), 1e-6)
        << i;
    for (int b : {3, 5, 7, 10})
      EXPECT_NEAR(LowDiscrepancySequence::GenerateHalton(i, b), RadicalInverse(i, b), 1e-6);
  }
}

TEST(LowDiscrepancySequence, Hammersley) {
  const auto four = LowDiscrepancySequence::GenerateHammersley2D(4, 2);
  // Point k is k / n paired with the radical inverse of k: for k = 2, 2/4 = 0.5 and binary 10
  // mirrored to 0.01, which is 0.25. These are all exact binary fractions, so they can be compared
  // with equality.
  const Vec2 expected[] = {{0, 0}, {0.25f, 0.5f}, {0.5f, 0.25f}, {0.75f, 0.75f}};
  ASSERT_EQ(four.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(four[k], expected[k]);

  const auto many = LowDiscrepancySequence::GenerateHammersley2D(300, 3);
  ASSERT_EQ(many.size(), 300u);
  for (int k = 0; k < 300; ++k) {
    EXPECT_NEAR(many[static_cast<size_t>(k)].x, k / 300.0, 1e-6);
    EXPECT_NEAR(many[static_cast<size_t>(k)].y, RadicalInverse(k, 3), 1e-6);
  }
  EXPECT_TRUE(LowDiscrepancySequence::GenerateHammersley2D(0, 2).empty());
  EXPECT_TRUE(LowDiscrepancySequence::GenerateHammersley2D(-3, 2).empty());
}

TEST(LowDiscrepancySequence, BaseBelowTwoIsRefusedInsteadOfLoopingForever) {
  engine::LogCapture log;
  // Dividing an index by base 1 never shrinks it, and base 0 cannot divide at all. The Hammersley
  // call for four points logs one error for the whole set, not one per point.
  EXPECT_EQ(LowDiscrepancySequence::GenerateHalton(5, 1), 0.0f);
  EXPECT_TRUE(LowDiscrepancySequence::GenerateHammersley2D(4, 0).empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(LowDiscrepancySequence, CosineHemisphere) {
  // The first input sets how far the direction leans from the pole, so at 0 the second makes no
  // difference.
  for (float y : {0.0f, 0.3f, 1.0f})
    EXPECT_TRUE(Near(LowDiscrepancySequence::SquareToSemisphereCosineDist(0, y), {0, 0, 1}));
  // Inputs are clamped first.
  EXPECT_TRUE(Near(LowDiscrepancySequence::SquareToSemisphereCosineDist(-2, 0.4f), {0, 0, 1}));
  EXPECT_EQ(LowDiscrepancySequence::SquareToSemisphereCosineDist(1.5f, 2),
            LowDiscrepancySequence::SquareToSemisphereCosineDist(1, 1));
  // At the rim z is 0, never not-a-number.
  for (float y = 0; y <= 1.0f; y += 1.0f / 64) {
    // Rounding can push x² + y² just above 1 at the rim, where an unguarded square root for z
    // would give not-a-number. Steps of 1/64 are exact in binary, so the loop does reach y = 1.
    const Vec3 d = LowDiscrepancySequence::SquareToSemisphereCosineDist(1, y);
    ASSERT_TRUE(std::isfinite(d.z));
    EXPECT_GE(d.z, 0.0f);
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
  }
  // Cosine-weighted: the mean of z over uniform inputs is 2/3 (uniform directions would give 1/2).
  double sum = 0;
  int count = 0;
  for (const Vec2& p : LowDiscrepancySequence::GenerateHammersley2D(4096, 2)) {
    const Vec3 d = LowDiscrepancySequence::SquareToSemisphereCosineDist(p.x, p.y);
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    sum += d.z;
    ++count;
  }
  // The tolerance relies on the even spread of the Hammersley points: the mean of 4096 independent
  // random draws would typically be off by about 0.004, twice what is allowed.
  EXPECT_NEAR(sum / count, 2.0 / 3.0, 2e-3);
}

TEST(LowDiscrepancySequence, ShirleyChiuMapsTheSquareOntoTheDisk) {
  using Probe = VantleUtils::LowDiscrepancySequenceProbe;
  // The square's corners land on the unit circle at 45 degrees, where both coordinates are the
  // square root of 1/2.
  const float h = std::sqrt(0.5f);
  struct Case {
    Vec2 in, out;
  };
  // The centre needs a case of its own because the ratio of its two offsets would be 0/0. The last
  // entry shows that input outside the square is clamped: 2 acts as 1.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0, 0}}, {{1, 0.5f}, {1, 0}}, {{0.5f, 1}, {0, 1}}, {{0, 0.5f}, {-1, 0}},
      {{0.5f, 0}, {0, -1}},   {{1, 1}, {h, h}},    {{0, 0}, {-h, -h}},  {{2, 0.5f}, {1, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Probe::MapToDisk(c.in), c.out)) << c.in.x << "," << c.in.y;
  for (const Vec2& p : LowDiscrepancySequence::GenerateHammersley2D(500, 3)) {
    EXPECT_LE(Probe::MapToDisk(p).Length(), 1.0f + 1e-6f);
    // Concentric: the square's ring at Chebyshev distance r from the centre lands on radius r.
    const float ring = std::max(std::fabs(2 * p.x - 1), std::fabs(2 * p.y - 1));
    EXPECT_NEAR(Probe::MapToDisk(p).Length(), ring, 1e-5f);
  }
}

TEST(LowDiscrepancySequence, FormBasis) {
  const engine::Mat4 z = VantleUtils::FormBasis({0, 0, 1});
  // Any turn of the two tangents about the normal would pass the property checks below, so this
  // case pins the exact pair.
  EXPECT_EQ(z.Column(0), (engine::Vec4{0, -1, 0, 0}));
  EXPECT_EQ(z.Column(1), (engine::Vec4{1, 0, 0, 0}));
  EXPECT_EQ(z.Column(2), (engine::Vec4{0, 0, 1, 0}));
  EXPECT_EQ(z.Column(3), (engine::Vec4{0, 0, 0, 1}));

  const Vec3 normals[] = {
      {1, 0, 0}, {0, -1, 0}, Vec3{1, 2, 3}.Normalized(), Vec3{-0.2f, 0.1f, -0.9f}.Normalized()};
  for (const Vec3& n : normals) {
    const engine::Mat4 m = VantleUtils::FormBasis(n);
    const Vec3 b1 = m.Column(0).XYZ(), b2 = m.Column(1).XYZ();
    EXPECT_NEAR(b1.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(b2.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(b1, n), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(b2, n), 0.0f, 1e-5f);
    EXPECT_TRUE(Near(Vec3::Cross(b1, b2), n));  // right-handed
    // Local z goes to the normal, so a direction sampled around z can be turned to lie around n.
    EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), n));
  }
  // The normal is not normalised, so a caller who needs a pure rotation must pass a unit vector.
  EXPECT_EQ(VantleUtils::FormBasis({0, 3, 0}).Column(2).XYZ(), (Vec3{0, 3, 0}));  // n as given
}

TEST(PoissonDiscSampler, PointsAreInsideAndApartForEverySeed) {
  struct Case {
    float width, height, radius;
  };
  // Square, wide and tall areas, one of them barely wider than its radius.
  const Case cases[] = {{10, 10, 1}, {23.5f, 4, 0.7f}, {3, 17, 2.5f}, {50, 50, 3}};
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 2u, 99u, 123456u}) {
      // The sampler takes no seed, so the shared random state is set before it is built.
      engine::Random::InitState(seed);
      PoissonDiscSampler sampler(c.width, c.height, c.radius);
      std::vector<Vec2> points;
      // Runs until the sampler is exhausted; the check that the area is filled makes sense only
      // for a complete set.
      for (Vec2 p : sampler.Samples()) points.push_back(p);
      ASSERT_GT(points.size(), 1u);
      for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = points[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ASSERT_TRUE(p.x >= 0 && p.x < c.width && p.y >= 0 && p.y < c.height) << p.x << "," << p.y;
        for (size_t j = i + 1; j < points.size(); ++j)
          ASSERT_GE((points[j] - p).SqrLength(), c.radius * c.radius)
              << "seed " << seed << ": " << i << ", " << j;
      }
      // Bridson fills the area: no point of a coarse probe grid is 2 radii from every sample.
      for (float x = 0.5f; x < c.width; x += 1.0f) {
        for (float y = 0.5f; y < c.height; y += 1.0f) {
          float nearest2 = 1e30f;
          for (const Vec2& p : points) nearest2 = std::min(nearest2, (p - Vec2{x, y}).SqrLength());
          // Distances are compared as squares, so 2 radii become 4 * radius².
          EXPECT_LT(nearest2, 4 * c.radius * c.radius) << x << "," << y;
        }
      }
    }
  }
}

TEST(PoissonDiscSampler, GridAndLaziness) {
  engine::Random::InitState(5);
  PoissonDiscSampler small(10, 10, 1);
  // A cell is radius / √2 = 0.7071 wide, so its diagonal equals the radius and it has room for one
  // point only. 10 / 0.7071 = 14.14 rounds up to 15 cells.
  EXPECT_EQ(small.GridColumns(), 15);
  EXPECT_EQ(small.GridRows(), 15);
  EXPECT_NEAR(small.CellSize(), 0.7071068f, 1e-6f);

  // Taking a few points from a huge area stops after them: the range is lazy.
  PoissonDiscSampler huge(2000, 2000, 1);
  static_assert(std::ranges::input_range<PoissonDiscSampler::SampleRange>);
  std::vector<Vec2> firstFive;
  // A loop that stops itself, not `| std::views::take(5)`: clang 14 cannot compile libstdc++ 12's
  // range adaptors.
  for (Vec2 p : huge.Samples()) {
    firstFive.push_back(p);
    if (firstFive.size() == 5) break;
  }
  ASSERT_EQ(firstFive.size(), 5u);
  // Each point after the first lies in the ring of some earlier one.
  for (size_t i = 1; i < firstFive.size(); ++i) {
    bool inRing = false;
    for (size_t j = 0; j < i; ++j) {
      const float d = (firstFive[i] - firstFive[j]).Length();
      // The ring reaches from one to two radii, with a little slack for float rounding.
      inRing = inRing || (d >= 1.0f - 1e-4f && d <= 2.0f + 1e-4f);
    }
    EXPECT_TRUE(inRing) << i;
  }
  // A second pass continues from the state left behind.
  std::vector<Vec2> more;
  for (Vec2 p : huge.Samples()) {
    more.push_back(p);
    if (more.size() == 3) break;
  }
  EXPECT_EQ(more.size(), 3u);
}

TEST(PoissonDiscSampler, ASecondPassOfAFinishedSamplerAddsOnlyItsFirstPoint) {
  engine::Random::InitState(11);
  PoissonDiscSampler sampler(6, 6, 1);
  size_t first = 0;
  for ([[maybe_unused]] Vec2 p : sampler.Samples()) ++first;
  size_t second = 0;
  for ([[maybe_unused]] Vec2 p : sampler.Samples()) ++second;
  EXPECT_GT(first, 5u);
  // The area is already full: the fresh first point is yielded, then its candidates all fail.
  EXPECT_GE(second, 1u);
  // A sampler that forgot its points between passes would fill the area again and come out near
  // the first count.
  EXPECT_LT(second, first);
}

TEST(PoissonDiscSampler, BadSizesLogAndYieldNothing) {
  struct Case {
    float width, height, radius;
  };
  // Each case spoils one argument. Not-a-number needs its own, since a test such as radius <= 0 is
  // false for it and would let it through.
  const Case cases[] = {{0, 10, 1}, {10, -1, 1}, {10, 10, 0}, {10, 10, std::nanf("")}, {INFINITY, 1, 1}};
  for (const Case& c : cases) {
    // Created before the sampler and anew for each case, so the single error expected covers both
    // construction and the call to Samples().
    engine::LogCapture log;
    PoissonDiscSampler sampler(c.width, c.height, c.radius);
    auto range = sampler.Samples();
    EXPECT_TRUE(range.begin() == range.end());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  }
}
