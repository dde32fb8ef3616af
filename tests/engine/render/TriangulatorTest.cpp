// Ear clipping: concave outlines are covered exactly, degenerate ones give nothing, and the shape
// renderer triangulates only when its points change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "engine/render/Triangulator.h"

using namespace engine;

namespace {

double Cross(Vec2 a, Vec2 b, Vec2 c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Even-odd test against the outline itself.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool StrictlyInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// The triangles tile the outline: same total area, all counter-clockwise, and every sample point
// (chosen off every edge) lies in exactly one triangle if it is inside the outline, else in none.
void ExpectExactCover(const std::vector<Vec2>& poly, const std::vector<uint32_t>& tris) {
  ASSERT_EQ(tris.size() % 3, 0u);
  double area = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    ASSERT_LT(tris[i + 2], poly.size());
    const double twice = Cross(poly[tris[i]], poly[tris[i + 1]], poly[tris[i + 2]]);
    EXPECT_GT(twice, 0) << "triangle " << i / 3 << " is not counter-clockwise";
    area += twice * 0.5;
  }
  EXPECT_NEAR(area, std::fabs(Triangulator::SignedArea(poly)), 1e-4);

  float minX = poly[0].x, maxX = minX, minY = poly[0].y, maxY = minY;
  for (const Vec2 p : poly) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  int checked = 0;
  for (int i = 0; i <= 40; ++i) {
    for (int j = 0; j <= 40; ++j) {
      // Irrational offsets keep the samples off the outline's edges and the diagonals.
      const Vec2 p{minX + (maxX - minX) * (static_cast<float>(i) + 0.3183f) / 41.0f,
                   minY + (maxY - minY) * (static_cast<float>(j) + 0.4142f) / 41.0f};
      int covering = 0;
      for (size_t t = 0; t < tris.size(); t += 3)
        covering += StrictlyInTriangle(p, poly[tris[t]], poly[tris[t + 1]], poly[tris[t + 2]]) ? 1 : 0;
      EXPECT_EQ(covering, InsidePolygon(poly, p) ? 1 : 0) << "at (" << p.x << ", " << p.y << ")";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 41 * 41);
}

struct OutlineCase {
  const char* name;
  std::vector<Vec2> points;
  size_t expectedTriangles;  // at least
};

TEST(Triangulator, ConcaveOutlinesAreCoveredExactly) {
  const std::vector<OutlineCase> cases = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 2},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 4},
      {"L shape clockwise", {{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, 4},
      {"comb",
       {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
       6},
      {"star",
       {{0, 3},
        {0.7f, 1},
        {3, 1},
        {1.1f, -0.4f},
        {1.8f, -2.6f},
        {0, -1.2f},
        {-1.8f, -2.6f},
        {-1.1f, -0.4f},
        {-3, 1},
        {-0.7f, 1}},
       8},
      // A point in the middle of an edge and a repeated point add no triangles.
      {"collinear and repeated points", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 2},
      // The circle generator's inner variant: an arc carved into a square block.
      {"carved block",
       {{-1.53f, 3.70f},
        {-3.70f, 1.53f},
        {-3.70f, -1.53f},
        {-1.53f, -3.70f},
        {1.53f, -3.70f},
        {3.70f, -1.53f},
        {3.70f, 1.53f},
        {1.53f, 3.70f},
        {1.53f, 4.70f},
        {5, 4.70f},
        {5, -5.30f},
        {-5, -5.30f},
        {-5, 4.70f},
        {-1.53f, 4.70f}},
       12},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> tris;
    EXPECT_EQ(Triangulator::Triangulate(c.points, tris), TriangulationStatus::Ok);
    // Points that end up on a straight line while clipping are absorbed, so n - 2 is an upper bound.
    EXPECT_GE(tris.size(), c.expectedTriangles * 3);
    EXPECT_LE(tris.size(), (c.points.size() - 2) * 3);
    ExpectExactCover(c.points, tris);
  }
}

TEST(Triangulator, DegenerateOutlinesGiveNoTriangles) {
  const float nan = std::nanf("");
  const std::vector<OutlineCase> cases = {
      {"empty", {}, 0},
      {"one point", {{1, 1}}, 0},
      {"two points", {{0, 0}, {1, 1}}, 0},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0},
      {"a line walked back", {{0, 0}, {2, 0}, {1, 0}}, 0},
      {"one point repeated", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}, 0},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, 0},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> tris{1, 2, 3};  // replaced, not appended to
    EXPECT_EQ(Triangulator::Triangulate(c.points, tris), TriangulationStatus::Degenerate);
    EXPECT_TRUE(tris.empty());
  }
}

TEST(Triangulator, SelfCrossingOutlineIsReportedAndStaysInBounds) {
  // A figure of eight with lobes of different sizes (a symmetric one has no area at all).
  const std::vector<Vec2> eight{{0, 0}, {4, 4}, {4, 0}, {0, 2}};
  std::vector<uint32_t> tris;
  EXPECT_EQ(Triangulator::Triangulate(eight, tris), TriangulationStatus::NotSimple);
  for (uint32_t i : tris) EXPECT_LT(i, eight.size());
  const std::vector<Vec2> symmetric{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_EQ(Triangulator::Triangulate(symmetric, tris), TriangulationStatus::Degenerate);
}

class ShapeRendererTest : public ::testing::Test {
 protected:
  World world;
  SpriteShapeRenderer& shape = world.CreateObject("Shape").AddComponent<SpriteShapeRenderer>();
};

TEST_F(ShapeRendererTest, TriangulatesOnlyWhenPointsChange) {
  const Vec3 l[] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  for (int i = 0; i < 6; ++i) shape.InsertPointAt(i, l[i]);
  EXPECT_EQ(shape.Triangles().size(), 12u);
  EXPECT_EQ(shape.TriangulationCount(), 1u);
  (void)shape.Triangles();
  EXPECT_EQ(shape.TriangulationCount(), 1u) << "reading again must not triangulate again";
  shape.SetPoint(2, {3, 1, 0});  // the same value: nothing changed
  (void)shape.Triangles();
  EXPECT_EQ(shape.TriangulationCount(), 1u);
  shape.SetPoint(2, {3, 2, 0});
  (void)shape.Triangles();
  EXPECT_EQ(shape.TriangulationCount(), 2u);

  shape.Clear();
  EXPECT_EQ(shape.PointCount(), 0);
  EXPECT_TRUE(shape.Triangles().empty());
  EXPECT_EQ(shape.Status(), TriangulationStatus::Degenerate);
}

TEST_F(ShapeRendererTest, InsertPlacesBeforeTheIndexAndRefusesOutOfRange) {
  shape.InsertPointAt(0, {1, 0, 0});
  shape.InsertPointAt(0, {0, 0, 0});
  shape.InsertPointAt(2, {2, 0, 0});
  shape.InsertPointAt(1, {0.5f, 0, 0});
  ASSERT_EQ(shape.PointCount(), 4);
  EXPECT_EQ(shape.GetPoint(0).x, 0.0f);
  EXPECT_EQ(shape.GetPoint(1).x, 0.5f);
  EXPECT_EQ(shape.GetPoint(2).x, 1.0f);
  EXPECT_EQ(shape.GetPoint(3).x, 2.0f);

  LogCapture log;
  shape.InsertPointAt(5, {9, 9, 0});
  shape.InsertPointAt(-1, {9, 9, 0});
  shape.SetPoint(4, {9, 9, 0});
  EXPECT_EQ(shape.PointCount(), 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shape"));
}

}  // namespace
