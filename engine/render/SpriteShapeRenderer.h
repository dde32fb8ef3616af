#pragma once
// A filled closed outline through control points in the object's local space (z ignored), with an
// optional edge strip and an optional outline stroke. The fill is triangulated by ear clipping, and
// the strip laid out, when the points change, never per frame. An outline with fewer than three
// distinct points or no area draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Triangulator.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class SpriteShapeRenderer final : public WorldDrawable {
 public:
  Color fillColor{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 1};
  // Stroke width in local units; 0 draws no stroke.
  float outlineWidth = 0;
  // A PNG under the assets folder laid along the inside of every side, over the fill: its top row
  // on the outline, its bottom row `edgeWidth` local units in, repeated every `edgeTileLength`
  // units along the side (rock faces, grass tops). "" draws no strip.
  std::string edgeSprite;
  float edgeWidth = 1;
  float edgeTileLength = 2;
  // Sides where the rock goes on into a neighbouring shape, by the index of the point each starts
  // from (side i runs from point i to point i + 1, the last back to point 0): no strip and no
  // stroke along them, so two shapes that meet there show no seam.
  std::vector<int> openSides;

  [[nodiscard]] int PointCount() const { return static_cast<int>(points_.size()); }
  // The point at `index`; (0, 0, 0) with an error line when out of range.
  [[nodiscard]] Vec3 GetPoint(int index) const;
  [[nodiscard]] const std::vector<Vec3>& Points() const { return points_; }
  void Clear();
  // Inserts before `index` (0..PointCount(); PointCount() appends). Out of range: error line, no change.
  void InsertPointAt(int index, Vec3 point);
  // Out of range: error line, no change.
  void SetPoint(int index, Vec3 point);
  void RemovePointAt(int index);

  // The fill's triangles as index triples into Points(), brought up to date first.
  [[nodiscard]] const std::vector<uint32_t>& Triangles();
  [[nodiscard]] TriangulationStatus Status();
  // How many times the outline was triangulated (it should only change with the points).
  [[nodiscard]] uint64_t TriangulationCount() const { return triangulations_; }

  void Draw(DrawContext& ctx) override;
  void Reflect(FieldVisitor& v) override;

 private:
  // One stretch of the strip: corners along the outline (a, b) and inside it (c under b, d under a),
  // and how far along the texture it starts and ends.
  struct EdgeTile {
    Vec2 a, b, c, d;
    float u0 = 0, u1 = 1;
  };
  void Retriangulate();
  void LayOutEdge();
  void DrawEdge(DrawContext& ctx, const Affine2D& m);
  // The stroke along every side but the open ones.
  void DrawOutline(DrawContext& ctx, float width, Color stroke);
  [[nodiscard]] bool IsOpenSide(size_t side) const;
  std::vector<Vec3> points_;
  std::vector<EdgeTile> edge_;
  float laidEdgeWidth_ = 0;
  float laidTileLength_ = 0;
  std::vector<int> laidOpenSides_;
  std::vector<Vec2> flat_;
  std::vector<uint32_t> triangles_;
  std::vector<Vec2> screen_;
  std::vector<Vec2> run_;  // one stretch of the stroke between open sides
  TriangulationStatus status_ = TriangulationStatus::Degenerate;
  bool dirty_ = true;
  uint64_t triangulations_ = 0;
};

}  // namespace engine
