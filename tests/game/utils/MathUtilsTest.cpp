/*
 * Checks the number, list and triangle helpers, the collision formulas and the PID controller,
 * mostly against values worked out by hand. The shuffles are tested twice: with scripted draws,
 * which pin down the exact swaps and the ranges asked for, and with a seeded generator, whose
 * counts over many trials must come out even. Seeds are fixed, so a statistical check gives the
 * same result on each run. The PID checks form a chain, since each step starts from the error and
 * integral left by the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "engine/platform/Random.h"
#include "game/utils/MathUtils.h"
#include "game/utils/PIDController.h"
#include "game/utils/PhysicsFormula.h"
#include "tests/support/NearAssertions.h"

using engine::Vec2;
using engine::Vec3;
using VantleUtils::MathUtils;
using Method = MathUtils::InterpolateMethod;

namespace {

// Hands out scripted draws and records the ranges asked for.
struct ScriptedRng {
  std::vector<int> draws;
  std::vector<std::pair<int, int>> asked;
  size_t next = 0;
  int Range(int lo, int hi) {
    asked.emplace_back(lo, hi);
    // at() throws when a shuffle asks for more draws than were scripted, so one draw too many
    // fails the test instead of reading past the end.
    return draws.at(next++);
  }
};

}  // namespace

TEST(MathUtils, Interpolate) {
  struct Case {
    float x1, x2, t;
    Method method;
    float expected;
  };
  // Linear adds and Log multiplies: halfway from 2 to 8 is 2 + 6 * 0.5 = 5, or 2 * (8 / 2)^0.5 =
  // 4. At t = 1.5 Linear stops at 8, while Log runs on to 2 * 4^1.5 = 16.
  const Case cases[] = {
      {2, 8, 0.5f, Method::Linear, 5}, {2, 8, 0.5f, Method::Log, 4},  {2, 8, 1.5f, Method::Linear, 8},
      {2, 8, 1.5f, Method::Log, 16},   {2, 8, -1, Method::Linear, 2}, {2, 8, 0, Method::Log, 2},
      {1, 100, 0.5f, Method::Log, 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MathUtils::Interpolate(c.x1, c.x2, c.t, c.method), c.expected, 1e-4f) << c.t;
}

TEST(MathUtils, IndexByChanceFollowsTheWeights) {
  engine::Random::InitState(7);
  // An empty list also gives 0, which is no valid index into it, so a caller has to check for
  // emptiness itself.
  EXPECT_EQ(MathUtils::IndexByChance({}), 0);
  const float allZero[] = {0, 0, 0};
  EXPECT_EQ(MathUtils::IndexByChance(allZero), 0);  // the draw is 0, met by index 0's running sum
  const float lastOnly[] = {0, 0, 5};
  for (int i = 0; i < 500; ++i) ASSERT_EQ(MathUtils::IndexByChance(lastOnly), 2);

  // The weights sum to 4, so the shares are 1/4, 0 and 3/4. Over 8000 draws the standard deviation
  // of a share is about 0.005, which leaves the 0.03 tolerance plenty of room.
  const float weights[] = {1, 0, 3};
  int counts[3] = {};
  const int draws = 8000;
  for (int i = 0; i < draws; ++i) ++counts[MathUtils::IndexByChance(weights)];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0] / static_cast<double>(draws), 0.25, 0.03);
  EXPECT_NEAR(counts[2] / static_cast<double>(draws), 0.75, 0.03);
}

TEST(MathUtils, IndexMaxFindsTheFirstLargest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> list;
    int expected;
  };
  // Ties go to the first index. A not-a-number is passed over even in front: every comparison with
  // it is false, so a search that simply started from element 0 would stay there and return 0 for
  // {nan, 1, 2}.
  const Case cases[] = {
      {{}, 0},
      {{4}, 0},
      {{1, 3, 2}, 1},
      {{9, 1, 2}, 0},  // not fooled by a later rise
      {{5, 1, 7, 2, 7}, 2},
      {{-3, -1, -2}, 1},
      {{nan, 1, 2}, 2},
      {{1, nan, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MathUtils::IndexMax(c.list), c.expected);
}

TEST(MathUtils, ShuffleSwapsFromTheBack) {
  std::vector<char> list = {'a', 'b', 'c', 'd'};
  // Three draws serve four elements, because the position left at the front has no other to swap
  // with.
  ScriptedRng rng{{1, 0, 1}, {}, 0};
  MathUtils::Shuffle(list, rng);
  // j = 1 <-> 3: a d c b; j = 0 <-> 2: c d a b; j = 1 <-> 1: unchanged.
  EXPECT_EQ(list, (std::vector<char>{'c', 'd', 'a', 'b'}));
  // Each range includes the position being filled, so an element may stay where it is; without
  // that the orders would not be equally likely.
  EXPECT_EQ(rng.asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));

  std::vector<int> empty;
  ScriptedRng none{{}, {}, 0};
  MathUtils::Shuffle(empty, none);
  EXPECT_TRUE(none.asked.empty());
}

TEST(MathUtils, ShuffleFromStartSelectsIntoTheFront) {
  struct Case {
    int count;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> asked;
    std::vector<int> expected;
  };
  // A count of zero or less shuffles the whole list. A positive count fills only that many front
  // positions: count 1 with draw 2 swaps positions 0 and 2, giving {2, 1, 0, 3}.
  const Case cases[] = {
      // 0 <-> 3, 1 <-> 3, 2 <-> 2; the last position is never drawn for.
      {0, {3, 3, 2}, {{0, 4}, {1, 4}, {2, 4}}, {3, 0, 2, 1}},
      {-5, {3, 3, 2}, {{0, 4}, {1, 4}, {2, 4}}, {3, 0, 2, 1}},
      {1, {2}, {{0, 4}}, {2, 1, 0, 3}},
      {2, {0, 3}, {{0, 4}, {1, 4}}, {0, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> list = {0, 1, 2, 3};
    ScriptedRng rng{c.draws, {}, 0};
    MathUtils::ShuffleFromStart(list, rng, c.count);
    EXPECT_EQ(list, c.expected) << c.count;
    EXPECT_EQ(rng.asked, c.asked) << c.count;
  }
}

TEST(MathUtils, ShufflesAreUniformWithTheEngineGenerator) {
  engine::Rng rng(2024);
  std::map<std::vector<int>, int> whole;
  std::map<int, int> front;
  const int trials = 12000;
  for (int i = 0; i < trials; ++i) {
    std::vector<int> list = {0, 1, 2};
    MathUtils::Shuffle(list, rng);
    ++whole[list];
    std::vector<int> five = {0, 1, 2, 3, 4};
    MathUtils::ShuffleFromStart(five, rng, 1);
    ++front[five[0]];
    ASSERT_TRUE(std::is_permutation(five.begin(), five.end(), std::vector<int>{0, 1, 2, 3, 4}.begin()));
  }
  ASSERT_EQ(whole.size(), 6u);
  // Three elements have 6 orders, so each is expected 2000 times, give or take 2000 / 8 = 250.
  for (const auto& [perm, n] : whole) EXPECT_NEAR(n, trials / 6, trials / 6 / 8);
  ASSERT_EQ(front.size(), 5u);
  // With count 1 only the front element is selected, so only five[0] is counted: 2400 times for
  // each value, within 300.
  for (const auto& [v, n] : front) EXPECT_NEAR(n, trials / 5, trials / 5 / 8);
}

TEST(MathUtils, WangHash) {
  // Compiles only while WangHash can be evaluated in a constant expression.
  static_assert(MathUtils::WangHash(0) == 0xc0a9496au);
  EXPECT_EQ(MathUtils::WangHash(0), 0xc0a9496au);
  EXPECT_EQ(MathUtils::WangHash(1), 0x27922c9du);
}

TEST(MathUtils, RayTriangleIntersect) {
  // For this triangle a hit at (x, y) has barycentric weights (1 - x - y, x, y) for p0, p1 and p2,
  // so (0.25, 0.25) gives (0.5, 0.25, 0.25).
  const Vec3 p0{0, 0, 0}, p1{1, 0, 0}, p2{0, 1, 0};
  struct Case {
    const char* what;
    Vec3 origin, direction;
    bool hit;
    float distance;
    Vec3 barycentric;
  };
  // Distance counts in lengths of the direction vector, which need not be a unit: in "edge", a
  // direction of length 0.5 covers 1 unit at distance 2. Borders, the back face and a start on the
  // plane all count as hits.
  const Case cases[] = {
      {"inside", {0.25f, 0.25f, -1}, {0, 0, 1}, true, 1, {0.5f, 0.25f, 0.25f}},
      {"vertex", {1, 0, -2}, {0, 0, 1}, true, 2, {0, 1, 0}},
      {"edge", {0.5f, 0, -1}, {0, 0, 0.5f}, true, 2, {0.5f, 0.5f, 0}},
      {"back face", {0.25f, 0.25f, 3}, {0, 0, -1}, true, 3, {0.5f, 0.25f, 0.25f}},
      {"starts on it", {0.2f, 0.2f, 0}, {0, 0, 1}, true, 0, {0.6f, 0.2f, 0.2f}},
      {"outside", {0.8f, 0.8f, -1}, {0, 0, 1}, false, 0, {}},
      {"points away", {0.25f, 0.25f, -1}, {0, 0, -1}, false, 0, {}},
      {"parallel", {0.25f, 0.25f, -1}, {1, 0, 0}, false, 0, {}},
      {"parallel in plane", {-1, 0.25f, 0}, {1, 0, 0}, false, 0, {}},
  };
  for (const Case& c : cases) {
    const auto hit = MathUtils::RayTriangleIntersect(c.origin, c.direction, p0, p1, p2);
    ASSERT_EQ(hit.has_value(), c.hit) << c.what;
    // The matrix is built from the direction and the triangle without the ray's origin; this
    // overload must agree with the plain one on hits and misses alike.
    const auto cached = MathUtils::RayTriangleIntersect(
        MathUtils::CreateBarycentricTempMatrix(c.direction, p0, p1, p2), c.origin, c.direction, p0, p1, p2);
    ASSERT_EQ(cached.has_value(), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
    EXPECT_TRUE(Near(hit->point, c.origin + c.direction * c.distance)) << c.what;
    EXPECT_TRUE(Near(hit->barycentric, c.barycentric)) << c.what;
    // The normal follows the triangle's winding and does not turn toward the ray, so "back face"
    // expects the same one.
    EXPECT_TRUE(Near(hit->normal, {0, 0, 1})) << c.what;
    EXPECT_EQ(cached->point, hit->point);
  }
}

TEST(MathUtils, TriangleBoundsIgnoreNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto [lo, hi] = MathUtils::GetTriangleAABB(Vec3{nan, 0, 4}, Vec3{1, 2, 3}, Vec3{-1, 5, nan});
  // Each axis is bounded on its own: z sees 4, 3 and not-a-number and gives 3 to 4, while the
  // corners' other coordinates still count.
  EXPECT_EQ(lo, (Vec3{-1, 0, 3}));
  EXPECT_EQ(hi, (Vec3{1, 5, 4}));
  const auto [lo2, hi2] = MathUtils::GetTriangleAABB(Vec2{3, -1}, Vec2{0, 2}, Vec2{1, 1});
  EXPECT_EQ(lo2, (Vec2{0, -1}));
  EXPECT_EQ(hi2, (Vec2{3, 2}));
}

TEST(PhysicsFormula, CollisionsConserveMomentum) {
  using VantleUtils::PhysicsFormula;
  // Both bodies leave at the shared speed (v1 * m1 + v2 * m2) / (m1 + m2): here (2 * 1 - 1 * 2) /
  // 3 = 0, and next (4 * 1 + 0 * 3) / 4 = 1.
  EXPECT_FLOAT_EQ(PhysicsFormula::CompleteInelasticCollision(2, -1, 1, 2), 0.0f);
  EXPECT_FLOAT_EQ(PhysicsFormula::CompleteInelasticCollision(4, 0, 1, 3), 1.0f);
  const auto [a, b] = PhysicsFormula::ElasticCollision(3, -1, 1, 1);  // equal masses swap
  EXPECT_FLOAT_EQ(a, -1.0f);
  EXPECT_FLOAT_EQ(b, 3.0f);
  const float v1 = 5, v2 = -2, m1 = 2, m2 = 7;
  const auto [u1, u2] = PhysicsFormula::ElasticCollision(v1, v2, m1, m2);
  EXPECT_NEAR(m1 * u1 + m2 * u2, m1 * v1 + m2 * v2, 1e-4f);
  // Twice the kinetic energy, 2 * 25 + 7 * 4 = 78, must survive as well; momentum alone would also
  // hold if the bodies stuck together.
  EXPECT_NEAR(m1 * u1 * u1 + m2 * u2 * u2, m1 * v1 * v1 + m2 * v2 * v2, 1e-3f);
}

TEST(PIDController, StepsRememberErrorAndIntegral) {
  VantleUtils::PIDController pid;
  EXPECT_EQ(pid.KP(), 0.0f);
  EXPECT_EQ(pid.Step(10, 4, 0.5f), 0.0f);  // all gains start at 0
  // Starts the worked steps from a known state, whatever the step with zero gains left behind.
  pid.SetPreviousError(0);
  pid.SetIntegratedError(0);
  pid.SetKP(2);
  pid.SetKI(0.5f);
  pid.SetKD(0.1f);
  // error 6, integral 3: 2*6 + 0.1*(6 - 0)/0.5 + 0.5*3
  EXPECT_NEAR(pid.Step(10, 4, 0.5f), 14.7f, 1e-5f);
  EXPECT_FLOAT_EQ(pid.PreviousError(), 6.0f);
  EXPECT_FLOAT_EQ(pid.IntegratedError(), 3.0f);
  // error 3, integral 4.5: 2*3 + 0.1*(3 - 6)/0.5 + 0.5*4.5
  EXPECT_NEAR(pid.Step(10, 7, 0.5f), 7.65f, 1e-5f);
  // A previous error equal to the coming one, 10 - 7 = 3, cancels the derivative term. The
  // integral restarts at 3 * 0.5 = 1.5 and adds 0.5 * 1.5 = 0.75.
  pid.SetPreviousError(3);
  pid.SetIntegratedError(0);
  EXPECT_NEAR(pid.Step(10, 7, 0.5f), 6.0f + 0.75f, 1e-5f);
}
