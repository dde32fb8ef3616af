/*
 * Draws one object as a textured quad or a flat shape, with its corners taken from local space to
 * screen space on every draw. A sprite whose texture is unavailable falls through to the flat
 * shape. Polygon triangles are cached against a copy of the outline they were made from.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Triangulator.h"

namespace engine {

void SpriteRenderer::Draw(DrawContext& ctx) {
  const Affine2D m = LocalToScreen(ctx);
  const Color c = Multiply(color, ctx.light);
  // A fully transparent object returns before any texture lookup or triangulation.
  if (c.a <= 0) return;
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  // Screen y runs down, so local (-x, +y) is the texture's top-left corner.
  const Vec2 tl = m.Apply({-hx, hy}), tr = m.Apply({hx, hy}), br = m.Apply({hx, -hy}),
             bl = m.Apply({-hx, -hy});

  if (!sprite.empty()) {
    if (SDL_Texture* texture = ctx.textures.Get(sprite)) {
      ctx.batch.SetTexture(texture);
      ctx.batch.TexturedQuad(tl, tr, br, bl, c, &ctx.textures);
      return;
    }
    // A missing texture was reported when it failed to load; the flat rectangle stands in.
  }
  ctx.batch.SetTexture(nullptr);
  switch (shape) {
    case SpriteShape::Rectangle:
      ctx.batch.Quad(tl, tr, br, bl, c);
      break;
    case SpriteShape::Circle: {
      // An ellipse through the affine map, so scale and rotation apply as for any shape.
      const float screenRadius = std::sqrt(std::fabs(m.Determinant())) * std::max(hx, hy);
      // The radius only sets the number of segments. The root of the determinant is the geometric
      // mean of the two scales: 2 across and 8 down give 4, so a larger half-size of 1 counts as 4
      // pixels.
      ctx.batch.Ellipse(m, hx, hy, GeometryBatch::SegmentsFor(screenRadius), c);
      break;
    }
    case SpriteShape::Polygon: {
      // The outline is a public field with no setter to mark it changed, so it is compared by
      // value. This also limits the warning to once per changed outline.
      if (points != triangulatedPoints_) {
        triangulatedPoints_ = points;
        if (Triangulator::Triangulate(points, triangles_) == TriangulationStatus::NotSimple)
          Log::Warning("SpriteRenderer on \"" + GetGameObject().Name() + "\": the polygon crosses itself");
      }
      screen_.clear();
      for (const Vec2 p : points) screen_.push_back(m.Apply(p));
      ctx.batch.Polygon(screen_, triangles_, c);
      break;
    }
  }
}

void SpriteRenderer::OnFieldsLoaded() {
  if (const std::string problem = sprite.empty() ? "" : SpriteFile::Problem(sprite); !problem.empty()) {
    Log::Error("SpriteRenderer on \"" + GetGameObject().Name() + "\": sprite: " + problem +
               "; its flat shape is drawn instead");
    // With the path cleared, Draw goes straight to the flat shape and never asks the cache for
    // this file.
    sprite.clear();
  }
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
  v("shape", shape);
  v("sprite", sprite);
  v("color", color);
  v("size", size);
  v("points", points);
  v("sortingOrder", sortingOrder);
}

}  // namespace engine
