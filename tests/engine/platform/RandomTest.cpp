// The seedable generator, the shared source and GUID text.
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <regex>
#include <set>
#include <vector>

using engine::Random;
using engine::Rng;

namespace {
// Checks the seedable generator, the shared source built on it, and GUID text. Sequences are
// compared draw by draw, while ranges and evenness are judged over many draws from fixed seeds, so
// these results repeat from run to run. GUIDs must stay independent of the shared seed.
std::vector<uint32_t> Draw(Rng& rng, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(rng.NextUInt());
  return out;
}
}  // namespace

TEST(PlatformRandom, SeedRepeatsTheSequence) {
  Rng a(1234), b(1234), c(1235);
  const auto first = Draw(a, 1000);
  EXPECT_EQ(first, Draw(b, 1000));
  EXPECT_NE(first, Draw(c, 1000));
  a.Seed(1234);  // reseeding mid-stream starts over
  EXPECT_EQ(first, Draw(a, 1000));
  Rng zero(0);  // a zero seed still gives a working generator
  const auto zeros = Draw(zero, 100);
  // A generator stuck on its zero state would give one distinct value. The margin below 100 allows
  // for a chance repeat.
  EXPECT_GT(std::set<uint32_t>(zeros.begin(), zeros.end()).size(), 95u);

  // The shared source is the same generator.
  Random::InitState(1234);
  std::vector<uint32_t> shared;
  for (int i = 0; i < 1000; ++i) shared.push_back(Random::UInt());
  EXPECT_EQ(first, shared);
}

TEST(PlatformRandom, FloatsStayInTheirRanges) {
  Rng rng(7);
  // They start at the opposite ends so that the draws pull them apart; the checks after the loop
  // then show that nearly the whole range is reached.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = rng.NextFloat();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float r = rng.Range(-2.5f, 4.0f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 4.0f);
    // Reversed bounds are accepted and cover the same span.
    const float reversed = rng.Range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(rng.Range(2.0f, 2.0f), 2.0f);
}

TEST(PlatformRandom, IntegerRangeExcludesMaxAndIsEven) {
  Rng rng(99);
  std::array<int, 10> counts{};
  for (int i = 0; i < 100000; ++i) {
    const int v = rng.Range(-3, 7);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 7);
    // Shifting by 3 maps -3..6 to the indexes 0..9.
    ++counts[static_cast<size_t>(v + 3)];
  }
  for (int c : counts) {
    // 100000 draws over 10 values give 10000 each on average. The standard deviation is about 95,
    // so 500 either way is over five of them.
    EXPECT_GT(c, 9500);
    EXPECT_LT(c, 10500);
  }
  struct Case {
    int min, max, expected;
  };
  // An empty or reversed range gives its first bound, and a range one wide has only its minimum to
  // give.
  for (const Case c : {Case{5, 5, 5}, Case{5, 1, 5}, Case{0, 1, 0}, Case{INT_MAX - 1, INT_MAX, INT_MAX - 1}})
    EXPECT_EQ(rng.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit an int, so a plain max - min would overflow.
    const int v = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(PlatformRandom, GuidsAreVersion4TextAndUnique) {
  const std::regex format("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) {
    // Seeding the shared source (as a replay does) must not repeat IDs.
    if (i % 100 == 0) Random::InitState(1);
    const std::string id = engine::NewGuidText();
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(std::regex_match(id, format)) << id;
    seen.insert(id);
  }
  // If the IDs came from the shared source, reseeding every 100 rounds would leave only 100
  // distinct ones.
  EXPECT_EQ(seen.size(), 10000u);
}
