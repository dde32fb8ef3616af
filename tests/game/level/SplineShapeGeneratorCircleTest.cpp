// The circle generator's outlines, worked by hand from the construction, and the settings that
// must leave a designer's outline alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "game/level/SplineShapeGeneratorCircle.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;

namespace {

struct Case {
  const char* name;
  float radius;
  int division;
  float angle;
  bool outer;
  std::vector<Vec3> expected;
};

constexpr float a = 1.5307337f;  // 4 sin 22.5°
constexpr float b = 3.6955181f;  // 4 cos 22.5°

}  // namespace

TEST(SplineShapeGeneratorCircleTest, WritesTheOutlineOfEachVariant) {
  // Outer points run clockwise, on an arc centred on the bottom: 180 degrees in 4 divisions starts
  // at 180 - 90 + 22.5 = 112.5 from the top, which is (b, -a). Inner outlines take the same points
  // in reverse, then add six that frame them: one unit above the arc's ends, out to radius + 1 on
  // both sides, and 2 * (radius + 1) down. At radius 4 that gives x = 5 and y from b + 1 to b - 9.
  const std::vector<Case> cases = {
      {"outer, defaults",
       4,
       8,
       360,
       true,
       {{a, b, 0}, {b, a, 0}, {b, -a, 0}, {a, -b, 0}, {-a, -b, 0}, {-b, -a, 0}, {-b, a, 0}, {-a, b, 0}}},
      {"inner, defaults",
       4,
       8,
       360,
       false,
       {{-a, b, 0},
        {-b, a, 0},
        {-b, -a, 0},
        {-a, -b, 0},
        {a, -b, 0},
        {b, -a, 0},
        {b, a, 0},
        {a, b, 0},
        {a, b + 1, 0},
        {5, b + 1, 0},
        {5, b - 9, 0},
        {-5, b - 9, 0},
        {-5, b + 1, 0},
        {-a, b + 1, 0}}},
      {"outer, lower half", 4, 4, 180, true, {{b, -a, 0}, {a, -b, 0}, {-a, -b, 0}, {-b, -a, 0}}},
      {"outer, angle above 360 is 360", 2, 2, 500, true, {{2, 0, 0}, {-2, 0, 0}}},
      {"inner, one division, 90 degrees",
       2,
       1,
       90,
       false,
       {{0, -2, 0}, {0, -1, 0}, {3, -1, 0}, {3, -7, 0}, {-3, -7, 0}, {-3, -1, 0}, {0, -1, 0}}},
      {"outer, two divisions, 90 degrees", 4, 2, 90, true, {{a, -b, 0}, {-a, -b, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld game;
    auto& object = game.World().CreateObject("Rock");
    auto& shape = object.AddComponent<engine::SpriteShapeRenderer>();
    // A leftover point that no case expects: the outline must be replaced, not added to.
    shape.InsertPointAt(0, {9, 9, 0});
    auto& generator = object.AddComponent<SplineShapeGeneratorCircle>();
    generator.radius = c.radius;
    generator.division = c.division;
    generator.angle = c.angle;
    generator.outerCircle = c.outer;
    ASSERT_TRUE(generator.Generate());
    // Fatal, because the loop below indexes both lists by the expected size. Points are compared
    // by index, so their order and starting point count as well.
    ASSERT_EQ(shape.Points().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(shape.Points()[i].x, c.expected[i].x, 1e-4f) << "point " << i;
      EXPECT_NEAR(shape.Points()[i].y, c.expected[i].y, 1e-4f) << "point " << i;
      EXPECT_EQ(shape.Points()[i].z, 0.0f);
    }
  }
}

TEST(SplineShapeGeneratorCircleTest, NoDivisionsOrNoAngleKeepTheOldOutlineAndSayWhy) {
  // Each pair breaks one setting, at zero and below it, and keeps the other valid, so every
  // refusal has a single cause.
  for (const auto& [division, angle] :
       {std::pair{0, 360.0f}, std::pair{-3, 360.0f}, std::pair{8, 0.0f}, std::pair{8, -20.0f}}) {
    SCOPED_TRACE(testing::Message() << "division " << division << ", angle " << angle);
    GameWorld game;
    auto& object = game.World().CreateObject("Rock");
    auto& shape = object.AddComponent<engine::SpriteShapeRenderer>();
    const std::vector<Vec3> old = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (size_t i = 0; i < old.size(); ++i) shape.InsertPointAt(static_cast<int>(i), old[i]);
    auto& generator = object.AddComponent<SplineShapeGeneratorCircle>();
    generator.division = division;
    generator.angle = angle;
    // Has to exist before Generate() runs in order to count the error it logs.
    engine::LogCapture log;
    EXPECT_FALSE(generator.Generate());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    ASSERT_EQ(shape.Points().size(), old.size());
    EXPECT_EQ(shape.Points()[1].x, 1.0f);
  }
}
