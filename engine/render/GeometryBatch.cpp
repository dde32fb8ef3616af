#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
// std::lround(Clamp01(v) * 255) without the library call: the sum is exact in double, and a cut
// toward zero is the floor for what is left (NaN reads as 0, as the rounding gave it).
Uint8 ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(static_cast<int>(static_cast<double>(v * 255.0f) + 0.5));
}

// Whether triangles `first` and `second` (three indices into `points` each) share exactly two
// corners and make an upright rectangle; then its corners. The corners are picked as SDL's software
// renderer picks them when it reads a triangle list, so the pixels are the ones it always drew.
bool UprightPair(std::span<const Vec2> points, std::span<const uint32_t> first,
                 std::span<const uint32_t> second, Vec2& topLeft, Vec2& bottomRight,
                 uint32_t* topLeftIndex = nullptr, uint32_t* bottomRightIndex = nullptr) {
  int shared = 0;
  for (const uint32_t p : first) shared += (p == second[0] || p == second[1] || p == second[2]) ? 1 : 0;
  if (shared != 2) return false;
  const uint32_t k0 = second[0], k1 = second[1], k2 = second[2];
  const Vec2 p0 = points[k0], p1 = points[k1], p2 = points[k2];
  uint32_t a, b;
  if (p0.x <= p1.x && p0.y <= p1.y)
    a = (p0.x <= p2.x && p0.y <= p2.y) ? k0 : k2;
  else
    a = (p1.x <= p2.x && p1.y <= p2.y) ? k1 : k2;
  if (p0.x >= p1.x && p0.y >= p1.y)
    b = (p0.x >= p2.x && p0.y >= p2.y) ? k0 : k2;
  else
    b = (p1.x >= p2.x && p1.y >= p2.y) ? k1 : k2;
  auto other = [a, b](std::span<const uint32_t> t) {
    return t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2];
  };
  const Vec2 pa = points[a], pb = points[b];
  auto rightAngle = [&](Vec2 c) { return (pa.x == c.x && pb.y == c.y) || (pa.y == c.y && pb.x == c.x); };
  if (!rightAngle(points[other(second)]) || !rightAngle(points[other(first)])) return false;
  topLeft = pa;
  bottomRight = pb;
  if (topLeftIndex) *topLeftIndex = a;
  if (bottomRightIndex) *bottomRightIndex = b;
  return true;
}
// A quad's corners 0..3 in order around it, as two triangles sharing the 0-2 diagonal.
constexpr uint32_t kQuadFirst[] = {0, 1, 2}, kQuadSecond[] = {0, 2, 3};

// The kind of a tint as SDL's blits see it: bit 0 a colour, bit 1 an alpha below opaque.
uint32_t ModsOf(SDL_Color c) { return ((c.r & c.g & c.b) != 255 ? 1u : 0u) | (c.a != 255 ? 2u : 0u); }
}  // namespace

GeometryBatch::GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {
  vertices_.resize(4096);
  indices_.resize(8192);
}

GeometryBatch::~GeometryBatch() {
  if (white_) SDL_DestroyTexture(white_);
  for (const Prepared& p : prepared_) SDL_DestroyTexture(p.texture);
}

void GeometryBatch::SetTargetFormat(uint32_t format) {
  SDL_RendererInfo info{};
  software_ =
      renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The copies need alpha; a target without it takes the same layout with alpha.
  preparedFormat_ = format == SDL_PIXELFORMAT_UNKNOWN ? 0u
                    : SDL_ISPIXELFORMAT_ALPHA(format) ? format
                                                      : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
}

void GeometryBatch::BeginFrame() {
  ++frame_;
  // Two seconds unused: the sprite is gone or changed, and the copy only holds memory.
  constexpr uint64_t kKeepFrames = 120;
  std::erase_if(prepared_, [this](const Prepared& p) {
    if (p.lastUsed + kKeepFrames >= frame_) return false;
    SDL_DestroyTexture(p.texture);
    return true;
  });
}

size_t GeometryBatch::DropPrepared() {
  Flush();  // nothing queued may still point at a copy
  const size_t count = prepared_.size();
  for (const Prepared& p : prepared_) SDL_DestroyTexture(p.texture);
  prepared_.clear();
  return count;
}

void GeometryBatch::SetRenderer(SDL_Renderer* renderer) {
  vertexCount_ = indexCount_ = 0;
  texture_ = nullptr;
  white_ = nullptr;  // it and the prepared copies belonged to the old renderer, which frees them
  prepared_.clear();
  renderer_ = renderer;
}

SDL_Texture* GeometryBatch::White() {
  if (!white_ && renderer_) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 pixel = 0xFFFFFFFF;
    if (!white_ || SDL_UpdateTexture(white_, nullptr, &pixel, 4) != 0 ||
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND) != 0) {
      ReportFailure("Making the white texture failed: ");
      if (white_) SDL_DestroyTexture(white_);
      white_ = nullptr;
    }
  }
  return white_;
}

void GeometryBatch::ReportFailure(const char* what) {
  if (reportedFailure_) return;
  reportedFailure_ = true;
  Log::Error(std::string(what) + SDL_GetError());
}

void GeometryBatch::SwitchTexture(SDL_Texture* texture) {
  Flush();
  texture_ = texture;
}

void GeometryBatch::BeginShape(Color color) {
  // Opaque and translucent shapes go in separate batches, so the opaque ones can skip blending.
  if (indexCount_ > 0 && !texture_ && (ToByte(color.a) != 255) != translucent_) Flush();
}

SDL_Color GeometryBatch::Bytes(Color color) {
  if (!(color == lastColor_)) {
    lastColor_ = color;
    lastBytes_[0] = ToByte(color.r);
    lastBytes_[1] = ToByte(color.g);
    lastBytes_[2] = ToByte(color.b);
    lastBytes_[3] = ToByte(color.a);
  }
  translucent_ = translucent_ || lastBytes_[3] != 255;
  return {lastBytes_[0], lastBytes_[1], lastBytes_[2], lastBytes_[3]};
}

SDL_Vertex* GeometryBatch::AddVertices(size_t n) {
  if (vertexCount_ + n > vertices_.size()) vertices_.resize(std::max(vertices_.size() * 2, vertexCount_ + n));
  vertexCount_ += n;
  return vertices_.data() + vertexCount_ - n;
}

int* GeometryBatch::AddIndices(size_t n) {
  if (indexCount_ + n > indices_.size()) indices_.resize(std::max(indices_.size() * 2, indexCount_ + n));
  indexCount_ += n;
  return indices_.data() + indexCount_ - n;
}

uint32_t GeometryBatch::Vertex(Vec2 position, Color color, Vec2 uv) {
  const SDL_Color c = Bytes(color);
  *AddVertices(1) = {{position.x, position.y}, c, {uv.x, uv.y}};
  return static_cast<uint32_t>(vertexCount_ - 1);
}

void GeometryBatch::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  int* t = AddIndices(3);
  t[0] = static_cast<int>(a);
  t[1] = static_cast<int>(b);
  t[2] = static_cast<int>(c);
}

void GeometryBatch::AddQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, bool textured) {
  BeginShape(color);
  const SDL_Color c = Bytes(color);
  const int base = static_cast<int>(vertexCount_);
  SDL_Vertex* v = AddVertices(4);
  v[0] = {{p0.x, p0.y}, c, {0, 0}};
  v[1] = {{p1.x, p1.y}, c, {textured ? 1.0f : 0.0f, 0}};
  v[2] = {{p2.x, p2.y}, c, {textured ? 1.0f : 0.0f, textured ? 1.0f : 0.0f}};
  v[3] = {{p3.x, p3.y}, c, {0, textured ? 1.0f : 0.0f}};
  int* t = AddIndices(6);
  t[0] = base;
  t[1] = base + 1;
  t[2] = base + 2;
  t[3] = base;
  t[4] = base + 2;
  t[5] = base + 3;
}

void GeometryBatch::Quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color) {
  if (!texture_) {
    const Vec2 corners[] = {p0, p1, p2, p3};
    Vec2 topLeft, bottomRight;
    if (UprightPair(corners, kQuadFirst, kQuadSecond, topLeft, bottomRight)) {
      FillRect(topLeft, bottomRight, color);
      return;
    }
  }
  AddQuad(p0, p1, p2, p3, color, false);
}

void GeometryBatch::TexturedQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, const TextureCache* from) {
  if (from && texture_ && DrawPrepared(p0, p1, p2, p3, color, *from)) return;
  AddQuad(p0, p1, p2, p3, color, true);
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
  // Two triangles in a row that share an edge and make an upright rectangle are filled as that
  // rectangle, the way the software renderer has always read them; every other triangle gets three
  // vertices of its own, so no pair of them can be read as a rectangle with blending turned on.
  auto add = [&](size_t t) {
    const uint32_t a = Vertex(points[indices[t]], color);
    const uint32_t b = Vertex(points[indices[t + 1]], color);
    Triangle(a, b, Vertex(points[indices[t + 2]], color));
  };
  bool pending = false;  // the triangle at `previous` is not drawn yet
  size_t previous = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    Vec2 topLeft, bottomRight;
    if (pending &&
        UprightPair(points, indices.subspan(previous, 3), indices.subspan(t, 3), topLeft, bottomRight)) {
      FillRect(topLeft, bottomRight, color);
      pending = false;
      continue;
    }
    if (pending) add(previous);
    pending = true;
    previous = t;
  }
  if (pending) add(previous);
}

namespace {
constexpr int kMinSegments = 12, kMaxSegments = 256;
// Where the points for n segments start in the table: the counts below n, one after another.
constexpr size_t CircleOffset(int n) {
  return static_cast<size_t>((n - 1) * n / 2 - (kMinSegments - 1) * kMinSegments / 2);
}
}  // namespace

int GeometryBatch::SegmentsFor(float radius) {
  // About one segment per 4 pixels of circumference, never fewer than 12 nor more than 256.
  const float circumference = 2 * kPi * std::fabs(radius);
  return std::clamp(static_cast<int>(circumference / 4.0f), kMinSegments, kMaxSegments);
}

std::span<const Vec2> GeometryBatch::UnitCircle(int n) {
  static std::array<Vec2, CircleOffset(kMaxSegments + 1)> points;
  static std::array<bool, kMaxSegments + 1> made{};
  n = std::clamp(n, kMinSegments, kMaxSegments);
  const std::span<Vec2> circle(points.data() + CircleOffset(n), static_cast<size_t>(n));
  if (!made[static_cast<size_t>(n)]) {
    made[static_cast<size_t>(n)] = true;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      circle[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
    }
  }
  return circle;
}

SDL_Vertex* GeometryBatch::AddFan(size_t n, Color color) {
  const SDL_Color c = Bytes(color);
  const int base = static_cast<int>(vertexCount_);
  SDL_Vertex* v = AddVertices(n + 1);
  for (size_t i = 0; i <= n; ++i) v[i] = {{0, 0}, c, {0, 0}};
  int* t = AddIndices(3 * n);
  const int last = static_cast<int>(n);
  for (int i = 1; i < last; ++i, t += 3) {
    t[0] = base;
    t[1] = base + i;
    t[2] = base + i + 1;
  }
  t[0] = base;
  t[1] = base + last;
  t[2] = base + 1;
  return v;
}

void GeometryBatch::Ellipse(const Affine2D& m, float hx, float hy, int segments, Color color) {
  BeginShape(color);
  const std::span<const Vec2> unit = UnitCircle(segments);
  SDL_Vertex* v = AddFan(unit.size(), color);
  auto place = [](SDL_Vertex& vertex, Vec2 p) { vertex.position = {p.x, p.y}; };
  place(v[0], m.Apply({0, 0}));
  place(v[1], m.Apply({hx, 0}));
  for (size_t i = 1; i < unit.size(); ++i) place(v[i + 1], m.Apply({unit[i].x * hx, unit[i].y * hy}));
}

void GeometryBatch::Disc(Vec2 center, float radius, Color color) {
  BeginShape(color);
  if (!(radius > 0)) return;
  const std::span<const Vec2> unit = UnitCircle(SegmentsFor(radius));
  SDL_Vertex* v = AddFan(unit.size(), color);
  auto place = [](SDL_Vertex& vertex, Vec2 p) { vertex.position = {p.x, p.y}; };
  place(v[0], center);
  place(v[1], center + Vec2{radius, 0});
  for (size_t i = 1; i < unit.size(); ++i) place(v[i + 1], center + unit[i] * radius);
}

void GeometryBatch::Circle(Vec2 center, float radius, float width, Color color) {
  BeginShape(color);
  if (!(radius > 0)) return;
  const std::span<const Vec2> unit = UnitCircle(SegmentsFor(radius));
  const int n = static_cast<int>(unit.size());
  const float half = std::max(width, 1.0f) * 0.5f;
  const float inner = std::max(radius - half, 0.0f), outer = radius + half;
  const auto base = static_cast<uint32_t>(vertexCount_);
  for (const Vec2 dir : unit) {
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

GeometryBatch::Prepared& GeometryBatch::PreparedFor(const PreparedKey& key) {
  // A sprite's size can flicker by a pixel as it moves (its corners are cut to whole pixels), and
  // a few sprites may share a texture: a few copies per texture, the longest unused one remade.
  // Big tinted copies are few and large; untinted ones are a sprite's size and may be many.
  const int limit = key.tinted ? 4 : 16;
  Prepared* oldest = nullptr;
  int copies = 0;
  for (Prepared& p : prepared_) {
    if (p.source != texture_ || p.key.tinted != key.tinted) continue;
    if (p.key == key) {
      p.lastUsed = frame_;
      return p;
    }
    ++copies;
    if (p.lastUsed != frame_ && (!oldest || p.lastUsed < oldest->lastUsed)) oldest = &p;
  }
  Prepared& p = copies >= limit && oldest ? *oldest : prepared_.emplace_back();
  p.source = texture_;
  p.key.w = 0;  // to be made
  p.lastUsed = frame_;
  return p;
}

bool GeometryBatch::MakePrepared(Prepared& p, const PreparedKey& key, uint32_t format, SDL_Color tint) {
  if (p.capacityW < key.w || p.capacityH < key.h || p.format != format) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.capacityW = std::max(p.capacityW, key.w);
    p.capacityH = std::max(p.capacityH, key.h);
    p.format = format;
    p.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, p.capacityW, p.capacityH);
    if (!p.texture) {
      ReportFailure("Making a sprite copy failed: ");
      p.capacityW = p.capacityH = 0;
      return false;
    }
  }
  // A clone is scaled when it is drawn, as its source would be.
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(texture_, &scaleMode) == 0) SDL_SetTextureScaleMode(p.texture, scaleMode);
  // Scaled (and tinted) by SDL, unblended, into the top left of the copy, as SDL would every frame.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(texture_, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture_, &a);
  SDL_GetTextureBlendMode(texture_, &blend);
  SDL_SetTextureColorMod(texture_, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture_, tint.a);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  const SDL_Rect picture{0, 0, key.w, key.h};
  bool made = SDL_SetRenderTarget(renderer_, p.texture) == 0 &&
              SDL_RenderCopy(renderer_, texture_, nullptr, &picture) == 0;
  if (made && key.flip != SDL_FLIP_NONE) {
    // Turned as SDL turns its scratch copy: whole pixels moved, nothing blended.
    const size_t w = static_cast<size_t>(key.w), h = static_cast<size_t>(key.h);
    flipped_.resize(w * h);
    made = SDL_RenderReadPixels(renderer_, &picture, format, flipped_.data(), key.w * 4) == 0;
    if (key.flip & SDL_FLIP_VERTICAL)
      for (size_t y = 0; y < h / 2; ++y)
        std::swap_ranges(flipped_.begin() + static_cast<ptrdiff_t>(y * w),
                         flipped_.begin() + static_cast<ptrdiff_t>((y + 1) * w),
                         flipped_.begin() + static_cast<ptrdiff_t>((h - 1 - y) * w));
    if (key.flip & SDL_FLIP_HORIZONTAL)
      for (size_t y = 0; y < h; ++y)
        std::reverse(flipped_.begin() + static_cast<ptrdiff_t>(y * w),
                     flipped_.begin() + static_cast<ptrdiff_t>((y + 1) * w));
    made = made && SDL_UpdateTexture(p.texture, &picture, flipped_.data(), key.w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureColorMod(texture_, r, g, b);
  SDL_SetTextureAlphaMod(texture_, a);
  SDL_SetTextureBlendMode(texture_, blend);
  if (!made) {
    ReportFailure("Preparing a sprite copy failed: ");
    return false;
  }
  p.key = key;
  return true;
}

bool GeometryBatch::DrawPrepared(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, const TextureCache& from) {
  if (!software_ || !renderer_) return false;
  // Only where SDL would read the quad as a copy of the texture, pixel for pixel on screen.
  const Vec2 corners[] = {p0, p1, p2, p3};
  Vec2 topLeft, bottomRight;
  uint32_t first = 0, last = 0;
  if (!UprightPair(corners, kQuadFirst, kQuadSecond, topLeft, bottomRight, &first, &last)) return false;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1) return false;
  // The pixel rectangle SDL makes of the quad: corner and size each cut to whole pixels.
  const SDL_FRect to{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  const SDL_Rect dst{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                     static_cast<int>(to.h)};
  if (dst.w <= 0 || dst.h <= 0) return false;
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  int textureW = 0, textureH = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  if (SDL_QueryTexture(texture_, &format, nullptr, &textureW, &textureH) != 0 ||
      SDL_GetTextureBlendMode(texture_, &blend) != 0)
    return false;
  const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  const SDL_Rect screen{0, 0, viewport.w, viewport.h};
  const bool shows = SDL_HasIntersection(&dst, &screen);
  const bool scaled = dst.w != textureW || dst.h != textureH;
  // SDL copies the texture from the corner on screen's top left to the one on its bottom right;
  // their texture coordinates say whether it turns the copy.
  constexpr Vec2 kUv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int flip = (kUv[last].x < kUv[first].x ? SDL_FLIP_HORIZONTAL : 0) |
                   (kUv[last].y < kUv[first].y ? SDL_FLIP_VERTICAL : 0);

  if (flip != SDL_FLIP_NONE) {
    // SDL scales the texture into a scratch copy (ARGB8888 unless it is already 32-bit RGBA at
    // the size on screen), turns that into another, and blends it in, every frame.
    if (blend != SDL_BLENDMODE_BLEND) return false;
    if (!shows) return true;  // nothing of it shows
    const bool asIs = !scaled && SDL_BITSPERPIXEL(format) == 32 &&
                      SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 && SDL_ISPIXELFORMAT_ALPHA(format);
    return DrawModulated(to, dst, asIs ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888), flip, c,
                         blend);
  }
  if (first != 0 || last != 2) return false;
  constexpr int kMinArea = 128 * 128;  // smaller sprites cost little either way
  if (dst.w * dst.h >= kMinArea && preparedFormat_) return DrawTinted(dst, c, scaled, shows, from);
  // SDL scales a copy that crosses the target's edge into a scratch surface first, every frame.
  int targetW = 0, targetH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &targetW, &targetH) != 0) return false;
  const bool crosses = dst.x + viewport.x < 0 || dst.y + viewport.y < 0 ||
                       dst.x + viewport.x + dst.w > targetW || dst.y + viewport.y + dst.h > targetH;
  if (scaled && crosses) return shows ? DrawModulated(to, dst, format, SDL_FLIP_NONE, c, blend) : true;
  // SDL copies the texture itself here, with the tint set on it; a tint of another kind than the
  // last one (colour or not, alpha or not) makes it map its blit anew. The source is left to white
  // opaque copies, and each other kind of tint has a clone of its own to be set on.
  const uint32_t mods = ModsOf(c);
  if (mods == 0) return false;
  const PreparedKey key{textureW, textureH, mods, SDL_FLIP_NONE, false};
  Prepared& p = PreparedFor(key);
  Flush();
  if (!(p.key == key) && !MakePrepared(p, key, format, SDL_Color{255, 255, 255, 255})) return false;
  SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(p.texture, c.a);
  SDL_SetTextureBlendMode(p.texture, blend);
  const SDL_Rect whole{0, 0, textureW, textureH};
  if (SDL_RenderCopyF(renderer_, p.texture, &whole, &to) != 0)
    ReportFailure("Drawing a sprite copy failed: ");
  return true;
}

bool GeometryBatch::DrawTinted(const SDL_Rect& dst, SDL_Color c, bool scaled, bool shows,
                               const TextureCache& from) {
  const uint32_t tint = static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
                        static_cast<uint32_t>(c.b) << 8 | c.a;
  if (tint == 0xFFFFFFFF && !scaled) return false;  // a plain copy already
  if (c.a == 0 || !shows) return true;              // nothing of it shows
  const PreparedKey key{dst.w, dst.h, tint, SDL_FLIP_NONE, true};
  Prepared& p = PreparedFor(key);
  Flush();
  // Scaled and tinted by SDL once, as it would every frame; copied as it is, alpha included.
  if (!(p.key == key) && !MakePrepared(p, key, preparedFormat_, c)) return false;
  // An opaque picture covers what is under it whether blended or not; unblended it is a plain copy.
  SDL_SetTextureBlendMode(p.texture,
                          c.a == 255 && from.IsOpaque(texture_) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect picture{0, 0, dst.w, dst.h};
  if (SDL_RenderCopy(renderer_, p.texture, &picture, &dst) != 0)
    ReportFailure("Drawing a sprite copy failed: ");
  return true;
}

bool GeometryBatch::DrawModulated(const SDL_FRect& to, const SDL_Rect& dst, uint32_t format, int flip,
                                  SDL_Color c, int blend) {
  // One copy per kind of tint, so a copy's blit keeps its mapping from frame to frame.
  const PreparedKey key{dst.w, dst.h, ModsOf(c), static_cast<uint8_t>(flip), false};
  Prepared& p = PreparedFor(key);
  Flush();
  if (!(p.key == key) && !MakePrepared(p, key, format, SDL_Color{255, 255, 255, 255})) return false;
  // Blended in with the sprite's tint, as SDL blends its scratch copy.
  SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(p.texture, c.a);
  SDL_SetTextureBlendMode(p.texture, static_cast<SDL_BlendMode>(blend));
  const SDL_Rect picture{0, 0, dst.w, dst.h};
  if (SDL_RenderCopyF(renderer_, p.texture, &picture, &to) != 0)
    ReportFailure("Drawing a sprite copy failed: ");
  return true;
}

void GeometryBatch::FillRect(Vec2 topLeft, Vec2 bottomRight, Color color) {
  Flush();
  if (!renderer_) return;
  const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  // A rectangle without area covers nothing (SDL would fill a one-pixel line for it).
  if (c.a == 0 || !(bottomRight.x > topLeft.x) || !(bottomRight.y > topLeft.y)) return;
  // The batch is the only one that draws with the renderer's draw blend mode and colour, so it
  // sets them for each fill and flush and leaves them as they are.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  if (SDL_RenderFillRectF(renderer_, &rect) != 0) ReportFailure("Filling a rectangle failed: ");
}

bool GeometryBatch::Flush() {
  bool ok = true;
  if (indexCount_ > 0 && renderer_) {
    // Opaque flat triangles look the same blended or not; unblended, SDL's software renderer
    // fills them in place. Translucent ones go through the white texture, which blends in place too.
    SDL_Texture* texture = texture_ ? texture_ : translucent_ ? White() : nullptr;
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const int drawn = SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertexCount_),
                                         indices_.data(), static_cast<int>(indexCount_));
    if (drawn != 0) {
      ok = false;
      ReportFailure("Drawing triangles failed: ");
    }
  }
  vertexCount_ = indexCount_ = 0;
  translucent_ = false;
  return ok;
}

}  // namespace engine
