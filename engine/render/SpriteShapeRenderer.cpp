#include "engine/render/SpriteShapeRenderer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"

namespace engine {
namespace {
std::string Where(const SpriteShapeRenderer& s) {
  return "SpriteShapeRenderer on \"" + s.GetGameObject().Name() + "\"";
}
}  // namespace

Vec3 SpriteShapeRenderer::GetPoint(int index) const {
  if (index < 0 || index >= PointCount()) {
    Log::Error(Where(*this) + ": point " + std::to_string(index) + " is out of range (" +
               std::to_string(PointCount()) + " points)");
    return {};
  }
  return points_[static_cast<size_t>(index)];
}

void SpriteShapeRenderer::Clear() {
  points_.clear();
  dirty_ = true;
}

void SpriteShapeRenderer::InsertPointAt(int index, Vec3 point) {
  if (index < 0 || index > PointCount()) {
    Log::Error(Where(*this) + ": cannot insert at " + std::to_string(index) + " (" +
               std::to_string(PointCount()) + " points)");
    return;
  }
  points_.insert(points_.begin() + index, point);
  dirty_ = true;
}

void SpriteShapeRenderer::SetPoint(int index, Vec3 point) {
  if (index < 0 || index >= PointCount()) {
    Log::Error(Where(*this) + ": cannot set point " + std::to_string(index) + " (" +
               std::to_string(PointCount()) + " points)");
    return;
  }
  if (points_[static_cast<size_t>(index)] == point) return;
  points_[static_cast<size_t>(index)] = point;
  dirty_ = true;
}

void SpriteShapeRenderer::RemovePointAt(int index) {
  if (index < 0 || index >= PointCount()) {
    Log::Error(Where(*this) + ": cannot remove point " + std::to_string(index) + " (" +
               std::to_string(PointCount()) + " points)");
    return;
  }
  points_.erase(points_.begin() + index);
  dirty_ = true;
}

void SpriteShapeRenderer::Retriangulate() {
  if (!dirty_) return;
  dirty_ = false;
  ++triangulations_;
  flat_.clear();
  for (const Vec3& p : points_) flat_.push_back(p.XY());
  status_ = Triangulator::Triangulate(flat_, triangles_);
  if (status_ == TriangulationStatus::NotSimple) Log::Warning(Where(*this) + ": the outline crosses itself");
}

const std::vector<uint32_t>& SpriteShapeRenderer::Triangles() {
  Retriangulate();
  return triangles_;
}

TriangulationStatus SpriteShapeRenderer::Status() {
  Retriangulate();
  return status_;
}

void SpriteShapeRenderer::Draw(DrawContext& ctx) {
  Retriangulate();
  if (triangles_.empty()) return;
  const Affine2D m = LocalToScreen(ctx);
  screen_.clear();
  for (const Vec2 p : flat_) screen_.push_back(m.Apply(p));
  ctx.batch.SetTexture(nullptr);
  const Color fill = Multiply(fillColor, ctx.light);
  if (fill.a > 0) ctx.batch.Polygon(screen_, triangles_, fill);
  if (outlineWidth > 0) {
    const Color stroke = Multiply(outlineColor, ctx.light);
    const float width = outlineWidth * std::sqrt(std::fabs(m.Determinant()));
    if (stroke.a > 0) ctx.batch.Polyline(screen_, true, width, stroke);
  }
}

void SpriteShapeRenderer::Reflect(FieldVisitor& v) {
  v("points", points_);
  v("fillColor", fillColor);
  v("outlineColor", outlineColor);
  v("outlineWidth", outlineWidth);
  v("sortingOrder", sortingOrder);
  if (v.IsReading()) dirty_ = true;
}

}  // namespace engine
