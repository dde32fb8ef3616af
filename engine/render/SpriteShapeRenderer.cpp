/*
 * Draws an editable outline as a filled polygon, with an optional strip of textured tiles inside
 * its sides and an optional stroke. Edits to the points only set a dirty flag; the next draw or
 * query redoes the triangles and the tiles together. Edge settings are plain fields, so drawing
 * compares them with the values last laid out. Geometry is cached in local space and transformed
 * on each draw, so moving the object costs no new triangulation.
 */
#include "engine/render/SpriteShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextureCache.h"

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
  // An index equal to the point count is allowed and appends.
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
  // Writing the same value leaves the cache valid, so code that sets points every frame pays only
  // for real changes.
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
  // The flag is cleared whatever the result, so a crossing outline is warned about once per edit
  // and not on every draw.
  dirty_ = false;
  ++triangulations_;
  // Only x and y take part; a point's z has no effect on the drawn shape.
  flat_.clear();
  for (const Vec3& p : points_) flat_.push_back(p.XY());
  status_ = Triangulator::Triangulate(flat_, triangles_);
  if (status_ == TriangulationStatus::NotSimple) Log::Warning(Where(*this) + ": the outline crosses itself");
  // The layout reads flat_ and triangles_, so it must come after both are renewed.
  LayOutEdge();
}

void SpriteShapeRenderer::LayOutEdge() {
  edge_.clear();
  // The settings are recorded before the early return, so a width of 0 does not cause a new layout
  // on every draw.
  laidEdgeWidth_ = edgeWidth;
  laidTileLength_ = edgeTileLength;
  laidOpenSides_ = openSides;
  // A tile length of 0 would keep the tile loop below from advancing. The negated comparisons turn
  // away NaN as well.
  if (triangles_.empty() || !(edgeWidth > 0) || !(edgeTileLength > 0)) return;
  // Twice the signed area: positive when the outline runs anticlockwise, inside on the left.
  float area = 0;
  // For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, giving 2; the
  // reverse order gives -2.
  for (size_t i = 0; i < flat_.size(); ++i) {
    const Vec2 p = flat_[i], q = flat_[(i + 1) % flat_.size()];
    area += p.x * q.y - q.x * p.y;
  }
  const float side = area > 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < flat_.size(); ++i) {
    if (IsOpenSide(i)) continue;
    const Vec2 from = flat_[i], to = flat_[(i + 1) % flat_.size()];
    const Vec2 along = to - from;
    const float length = along.Length();
    // A side between coinciding points has no direction, and dividing by its length would spoil
    // the tiles.
    if (length <= 1e-4f) continue;
    const Vec2 dir = along / length;
    // Turning the direction a quarter left points inwards on an anticlockwise outline: the
    // square's bottom side (1,0) gives (0,1). The sign flips it for a clockwise one.
    const Vec2 in = Vec2{-dir.y, dir.x} * (side * edgeWidth);
    // Whole tiles from the side's start; the last one is cut short with its texture.
    for (float at = 0; at < length; at += edgeTileLength) {
      // A side of 2.5 with tiles of 1 gives 0..1, 1..2 and 2..2.5, the last using texture u from 0
      // to 0.5.
      const float end = std::min(length, at + edgeTileLength);
      const Vec2 a = from + dir * at, b = from + dir * end;
      // SDL refuses texture coordinates past 1, even by a rounding error.
      edge_.push_back({a, b, b + in, a + in, 0, std::min(1.0f, (end - at) / edgeTileLength)});
    }
  }
}

void SpriteShapeRenderer::DrawEdge(DrawContext& ctx, const Affine2D& m) {
  if (edgeSprite.empty()) return;
  if (edgeWidth != laidEdgeWidth_ || edgeTileLength != laidTileLength_ || openSides != laidOpenSides_)
    LayOutEdge();
  SDL_Texture* texture = ctx.textures.Get(edgeSprite);
  if (!texture || edge_.empty()) return;
  const Color tint = ctx.light;
  ctx.batch.SetTexture(texture);
  for (const EdgeTile& t : edge_) {
    // Corners a and b lie on the outline at v = 0, c and d lie edgeWidth inside it at v = 1.
    ctx.batch.BeginShape(tint);
    const Vec2 pa = m.Apply(t.a), pb = m.Apply(t.b), pc = m.Apply(t.c), pd = m.Apply(t.d);
    const uint32_t a = ctx.batch.Vertex(pa, tint, {t.u0, 0});
    const uint32_t b = ctx.batch.Vertex(pb, tint, {t.u1, 0});
    const uint32_t c = ctx.batch.Vertex(pc, tint, {t.u1, 1});
    ctx.batch.Triangle(a, b, c);
    // SDL's software renderer copies two triangles that share a diagonal and make an upright
    // rectangle as a plain (at most flipped) rectangle of the texture: a tile along an upright side
    // would show its texture turned a quarter. Its second triangle gets corners of its own there.
    const bool upright = pa.x == pb.x;
    const uint32_t a2 = upright ? ctx.batch.Vertex(pa, tint, {t.u0, 0}) : a;
    const uint32_t c2 = upright ? ctx.batch.Vertex(pc, tint, {t.u1, 1}) : c;
    ctx.batch.Triangle(a2, c2, ctx.batch.Vertex(pd, tint, {t.u0, 1}));
  }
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
  // Without triangles nothing is drawn at all, neither edge nor stroke.
  if (triangles_.empty()) return;
  const Affine2D m = LocalToScreen(ctx);
  screen_.clear();
  for (const Vec2 p : flat_) screen_.push_back(m.Apply(p));
  ctx.batch.SetTexture(nullptr);
  const Color fill = Multiply(fillColor, ctx.light);
  // A transparent fill skips only the polygon; the edge tiles and then the stroke still go on top.
  if (fill.a > 0) ctx.batch.Polygon(screen_, triangles_, fill);
  DrawEdge(ctx, m);
  if (outlineWidth > 0) {
    ctx.batch.SetTexture(nullptr);
    const Color stroke = Multiply(outlineColor, ctx.light);
    // The width is in local units and scales by the geometric mean of the transform's two scales,
    // so it stays even under uneven scaling.
    const float width = outlineWidth * std::sqrt(std::fabs(m.Determinant()));
    if (stroke.a > 0) DrawOutline(ctx, width, stroke);
  }
}

bool SpriteShapeRenderer::IsOpenSide(size_t side) const {
  // Side i runs from point i to the next, the last one closing back to point 0. Entries that match
  // no side have no effect.
  return std::find(openSides.begin(), openSides.end(), static_cast<int>(side)) != openSides.end();
}

void SpriteShapeRenderer::DrawOutline(DrawContext& ctx, float width, Color stroke) {
  const size_t n = screen_.size();
  size_t first = n;  // an open side to start after, so each run of stroked sides is drawn whole
  for (size_t i = 0; i < n && first == n; ++i)
    if (IsOpenSide(i)) first = i;
  // With no open side the stroke is one closed loop.
  if (first == n) {
    ctx.batch.Polyline(screen_, true, width, stroke);
    return;
  }
  run_.clear();
  // Starting just past an open side keeps a run from being split where the indices wrap. For a
  // square with side 1 open, sides 2, 3 and 0 are visited first and collect points 2, 3, 0, 1;
  // side 1 then ends the run and draws it as one line.
  for (size_t k = 1; k <= n; ++k) {
    const size_t side = (first + k) % n;
    if (IsOpenSide(side)) {
      // Neighbouring open sides leave the run empty, so there is nothing to draw between them.
      if (run_.size() >= 2) ctx.batch.Polyline(run_, false, width, stroke);
      run_.clear();
      continue;
    }
    if (run_.empty()) run_.push_back(screen_[side]);
    run_.push_back(screen_[(side + 1) % n]);
  }
  if (run_.size() >= 2) ctx.batch.Polyline(run_, false, width, stroke);
}

void SpriteShapeRenderer::Reflect(FieldVisitor& v) {
  v("points", points_);
  v("fillColor", fillColor);
  v("outlineColor", outlineColor);
  v("outlineWidth", outlineWidth);
  v("edgeSprite", edgeSprite);
  v("edgeWidth", edgeWidth);
  v("edgeTileLength", edgeTileLength);
  v("openSides", openSides);
  v("sortingOrder", sortingOrder);
  // Reading writes points_ directly, past the setters that would mark the cache stale.
  if (v.IsReading()) dirty_ = true;
}

}  // namespace engine
