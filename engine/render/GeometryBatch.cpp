#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

GeometryBatch::GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {
  vertices_.reserve(4096);
  indices_.reserve(8192);
}

GeometryBatch::~GeometryBatch() = default;

void GeometryBatch::SetRenderer(SDL_Renderer* renderer) {
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
  renderer_ = renderer;
}

void GeometryBatch::SetTexture(SDL_Texture* texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void GeometryBatch::BeginShape(Color color) {
  // Opaque and translucent shapes go in separate batches, so the opaque ones can skip blending.
  if (!indices_.empty() && !texture_ && (ToByte(color.a) != 255) != translucent_) Flush();
}

uint32_t GeometryBatch::Vertex(Vec2 position, Color color, Vec2 uv) {
  SDL_Vertex v;
  v.position = {position.x, position.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  translucent_ = translucent_ || v.color.a != 255;
  v.tex_coord = {uv.x, uv.y};
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void GeometryBatch::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.push_back(static_cast<int>(a));
  indices_.push_back(static_cast<int>(b));
  indices_.push_back(static_cast<int>(c));
}

void GeometryBatch::Quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color) {
  BeginShape(color);
  const uint32_t a = Vertex(p0, color), b = Vertex(p1, color), c = Vertex(p2, color), d = Vertex(p3, color);
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void GeometryBatch::TexturedQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color) {
  BeginShape(color);
  const uint32_t a = Vertex(p0, color, {0, 0}), b = Vertex(p1, color, {1, 0}), c = Vertex(p2, color, {1, 1}),
                 d = Vertex(p3, color, {0, 1});
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void GeometryBatch::Line(Vec2 a, Vec2 b, float width, Color color) {
  BeginShape(color);
  const Vec2 d = b - a;
  const float length = d.Length();
  if (length <= 1e-6f) return;
  const float half = std::max(width, 1.0f) * 0.5f;
  const Vec2 n = Vec2{-d.y, d.x} * (half / length);
  Quad(a + n, b + n, b - n, a - n, color);
}

void GeometryBatch::Polyline(std::span<const Vec2> points, bool closed, float width, Color color) {
  BeginShape(color);
  if (points.size() < 2) return;
  for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], width, color);
  if (closed && points.size() > 2) Line(points.back(), points.front(), width, color);
  // Round joins, so thick strokes show no notches at the corners.
  if (width > 2) {
    const size_t first = closed ? 0 : 1, last = closed ? points.size() : points.size() - 1;
    for (size_t i = first; i < last; ++i) Disc(points[i], width * 0.5f, color);
  }
}

void GeometryBatch::Polygon(std::span<const Vec2> points, std::span<const uint32_t> indices, Color color) {
  BeginShape(color);
  if (indices.size() < 3) return;
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (const Vec2 p : points) Vertex(p, color);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    Triangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
}

int GeometryBatch::SegmentsFor(float radius) {
  // About one segment per 4 pixels of circumference, never fewer than 12 nor more than 256.
  const float circumference = 2 * kPi * std::fabs(radius);
  return std::clamp(static_cast<int>(circumference / 4.0f), 12, 256);
}

void GeometryBatch::Disc(Vec2 center, float radius, Color color) {
  BeginShape(color);
  if (!(radius > 0)) return;
  const int n = SegmentsFor(radius);
  const uint32_t c = Vertex(center, color);
  const uint32_t first = Vertex(center + Vec2{radius, 0}, color);
  uint32_t previous = first;
  for (int i = 1; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const uint32_t next = Vertex(center + Vec2{std::cos(a), std::sin(a)} * radius, color);
    Triangle(c, previous, next);
    previous = next;
  }
  Triangle(c, previous, first);
}

void GeometryBatch::Circle(Vec2 center, float radius, float width, Color color) {
  BeginShape(color);
  if (!(radius > 0)) return;
  const int n = SegmentsFor(radius);
  const float half = std::max(width, 1.0f) * 0.5f;
  const float inner = std::max(radius - half, 0.0f), outer = radius + half;
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 dir{std::cos(a), std::sin(a)};
    Vertex(center + dir * inner, color);
    Vertex(center + dir * outer, color);
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t i0 = base + static_cast<uint32_t>(2 * i);
    const uint32_t i1 = base + static_cast<uint32_t>(2 * ((i + 1) % n));
    Triangle(i0, i0 + 1, i1 + 1);
    Triangle(i0, i1 + 1, i1);
  }
}

bool GeometryBatch::Flush() {
  bool ok = true;
  if (!indices_.empty() && renderer_) {
    // Opaque flat triangles look the same blended or not; unblended, SDL's software renderer
    // fills them directly instead of allocating a scratch surface per triangle.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    const bool unblended = !texture_ && !translucent_ && SDL_GetRenderDrawBlendMode(renderer_, &blend) == 0 &&
                           blend != SDL_BLENDMODE_NONE;
    if (unblended) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const int drawn =
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    if (unblended) SDL_SetRenderDrawBlendMode(renderer_, blend);
    if (drawn != 0) {
      ok = false;
      if (!reportedFailure_) {
        reportedFailure_ = true;
        Log::Error(std::string("Drawing triangles failed: ") + SDL_GetError());
      }
    }
  }
  vertices_.clear();
  indices_.clear();
  translucent_ = false;
  return ok;
}

}  // namespace engine
