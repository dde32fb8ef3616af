/*
 * Builds a closed outline from points spaced evenly on an arc and writes it into the sprite shape
 * beside it. Generate checks its inputs first, picks one of two point builders, and only then
 * replaces the old points. Both builders share ArcPoints and differ in direction; the inner one
 * goes on from the last arc point around a square frame.
 */
#include "game/level/SplineShapeGeneratorCircle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteShapeRenderer.h"

using engine::Vec3;

void SplineShapeGeneratorCircle::Reflect(engine::FieldVisitor& v) {
  v("radius", radius);
  v("division", division);
  v("angle", angle);
  v("outerCircle", outerCircle);
}

float SplineShapeGeneratorCircle::AngleToGenerate() const { return std::clamp(angle, 0.0f, 360.0f); }

std::vector<Vec3> SplineShapeGeneratorCircle::ArcPoints(bool clockwise) const {
  std::vector<Vec3> points;
  if (division <= 0) return points;
  const float span = AngleToGenerate();
  const float step = span / static_cast<float>(division);
  // Angles count from straight up, and the part left out is centred there. Half a step insets both
  // ends: span 180 with division 4 gives step 45 and start 112.5, so the points sit at 112.5,
  // 157.5, 202.5 and 247.5.
  const float start = (360.0f - span) * 0.5f + step * 0.5f;
  points.reserve(static_cast<size_t>(division) + 6);
  for (int i = 0; i < division; ++i) {
    const float phi = start + step * static_cast<float>(i);
    const engine::Quat turn = engine::Quat::FromZ(clockwise ? -phi : phi);
    points.push_back(turn * Vec3{0, 1, 0} * radius);
  }
  return points;
}

std::vector<Vec3> SplineShapeGeneratorCircle::GeneratePointsOuterCircle() const { return ArcPoints(true); }

std::vector<Vec3> SplineShapeGeneratorCircle::GeneratePointsInnerCircle() const {
  std::vector<Vec3> points = ArcPoints(false);
  // front and back need at least one point.
  if (points.empty()) return points;
  const Vec3 first = points.front();
  const Vec3 last = points.back();
  const float halfOpening = std::fabs((last.x - first.x) * 0.5f);
  const float side = 2 * (radius + 1);
  // Chosen so the frame's sides lie at x = radius + 1 and its negative. With radius 4, division 8
  // and a full circle, halfOpening is about 1.53 and reach 3.47: from x 1.53 the frame goes out to
  // 5, across to -5 and back to -1.53, straight above the first arc point.
  const float reach = radius - halfOpening + 1;
  // The square frame, each point from the one before it: up, out right, down, across, up, back in.
  const Vec3 steps[] = {{0, 1, 0},
                        Vec3{1, 0, 0} * reach,
                        Vec3{0, -1, 0} * side,
                        Vec3{-1, 0, 0} * side,
                        Vec3{0, 1, 0} * side,
                        Vec3{1, 0, 0} * reach};
  for (const Vec3& step : steps) points.push_back(points.back() + step);
  return points;
}

bool SplineShapeGeneratorCircle::Generate() {
  const std::string who = "SplineShapeGeneratorCircle on '" + GetGameObject().Name() + "': ";
  auto* shape = GetComponent<engine::SpriteShapeRenderer>();
  if (!shape) {
    engine::Log::Error(who + "no SpriteShapeRenderer on the object to write the outline to");
    return false;
  }
  // Both would wipe a designer's outline for nothing usable: no points, or every point on one spot.
  if (division < 1) {
    engine::Log::Error(who + "division " + std::to_string(division) + " is below 1; the outline is kept");
    return false;
  }
  if (AngleToGenerate() <= 0) {
    engine::Log::Error(who + "an angle of 0 puts every point on one spot; the outline is kept");
    return false;
  }
  const std::vector<Vec3> points = outerCircle ? GeneratePointsOuterCircle() : GeneratePointsInnerCircle();
  shape->Clear();
  // The shape is empty by now, so rising indices append each point at the end.
  for (size_t i = 0; i < points.size(); ++i) shape->InsertPointAt(static_cast<int>(i), points[i]);
  return true;
}
