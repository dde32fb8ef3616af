#pragma once
// An authoring aid beside a SpriteShapeRenderer: Generate replaces the shape's outline with a
// circle or an arc (outer: a solid disc or segment; inner: a square block carved out by the arc).
// Nothing calls it while the game runs; `nozzle-content generate-circle` runs it on a scene file.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class SplineShapeGeneratorCircle final : public engine::Component {
 public:
  // `angle` clamped to [0, 360].
  [[nodiscard]] float AngleToGenerate() const;

  // Clears the shape renderer's points on this object and inserts the generated ones in order.
  // False, with an error line saying why, when there is nothing sound to write (no renderer, fewer
  // than one division, an angle of 0): the old outline stays.
  [[nodiscard]] bool Generate();

  void Reflect(engine::FieldVisitor& v) override;

  float radius = 4;
  int division = 8;
  float angle = 360;
  bool outerCircle = true;

 protected:
  [[nodiscard]] std::vector<engine::Vec3> GeneratePointsOuterCircle() const;
  [[nodiscard]] std::vector<engine::Vec3> GeneratePointsInnerCircle() const;

 private:
  // The arc points, turned by -phi (outer, clockwise) or +phi (inner, counter-clockwise).
  [[nodiscard]] std::vector<engine::Vec3> ArcPoints(bool clockwise) const;
};
