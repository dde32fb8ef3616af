/*
 * Draws shapes into a grid of float pixels and turns the result into 8-bit RGBA. A Shape pairs a
 * signed distance function, negative inside, with a bounding box, and the combining functions wrap
 * the distance functions they are given in new ones. Fill visits the pixels near that box, turns
 * distance into coverage, asks the Paint for a colour and hands both to Put, which blends. Pixels
 * hold colour already multiplied by alpha until ToRgba8 divides it out again, so code that touches
 * pixels_ must keep to that form.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace art {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Box Grown(Box b, float by) { return {{b.min.x - by, b.min.y - by}, {b.max.x + by, b.max.y + by}}; }

Box Around(std::span<const Vec2> points) {
  // Starts inside out so that the first point sets both corners; with no points the box stays
  // inside out.
  Box b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (const Vec2 p : points) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Takes the cosine and sine ready made, so Rotate works them out once per shape rather than per
// pixel; negating s turns the point back. With y pointing down, a positive angle turns clockwise
// on screen.
Vec2 Turned(Vec2 p, Vec2 pivot, float c, float s) {
  const Vec2 d = p - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h =
      static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float Lattice(int32_t x, int32_t y, int periodX, uint32_t seed) {
  // The remainder of a negative number is negative in C++, hence the second step: with a period of
  // 8, column -1 becomes 7, and column 8 meets column 0 at the seam.
  if (periodX > 0) x = ((x % periodX) + periodX) % periodX;
  // Keeps 24 bits, as many as a float holds exactly, giving a value from 0 to 1 with both ends
  // possible.
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

}  // namespace

Color Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The edges may run downwards for a falling ramp, but must differ: from 10 to 0, x = 2.5 gives t =
// 0.75 and a result of about 0.84.
float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Paint Solid(Color c) {
  return [c](Vec2) { return c; };
}

Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb) {
  const Vec2 d = b - a;
  // Scales the projection onto the line so that a gives 0 and b gives 1; Mix holds the end colours
  // beyond them. The floor covers a equal to b, which then paints ca everywhere.
  const float inv = 1.0f / std::max(Dot(d, d), 1e-6f);
  return [=](Vec2 p) { return Mix(ca, cb, Dot(p - a, d) * inv); };
}

Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
  return [=](Vec2 p) { return Mix(inner, outer, Length(p - centre) / radius); };
}

Shape Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return Length(p - centre) - radius; }, Grown({centre, centre}, radius)};
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  // A close approximation of the true distance, exact on the outline, which is what coverage needs.
  return {[=](Vec2 p) {
            const Vec2 q = p - centre;
            const float k0 = Length({q.x / radii.x, q.y / radii.y});
            const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
            // At the exact centre both lengths are 0 and the division below would give NaN, so the
            // depth there is the shorter radius.
            if (k1 <= 0) return -std::min(radii.x, radii.y);
            return k0 * (k0 - 1) / k1;
          },
          {centre - radii, centre + radii}};
}

Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius) {
  // A radius larger than a half side would turn the inner box inside out.
  radius = std::min({radius, halfSize.x, halfSize.y});
  return {[=](Vec2 p) {
            // Measures from the box shrunk by radius, folded into one quadrant. With half size 10
            // by 5 and radius 2, a point 13 to the right gives q = (5, -3) and a distance of 5 - 2
            // = 3.
            const Vec2 q{std::fabs(p.x - centre.x) - halfSize.x + radius,
                         std::fabs(p.y - centre.y) - halfSize.y + radius};
            const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          {centre - halfSize, centre + halfSize}};
}

Shape Capsule(Vec2 a, float ra, Vec2 b, float rb) {
  const Vec2 axis = b - a;
  const float h = Length(axis);
  const Box bounds{{std::min(a.x - ra, b.x - rb), std::min(a.y - ra, b.y - rb)},
                   {std::max(a.x + ra, b.x + rb), std::max(a.y + ra, b.y + rb)}};
  // One end's circle holds the other: the shape is that circle.
  if (h <= std::fabs(ra - rb) + 1e-4f) return ra >= rb ? Circle(a, ra) : Circle(b, rb);
  const Vec2 u = axis / h;
  const Vec2 n{-u.y, u.x};
  // Sine of the angle by which the straight sides lean towards the smaller end. The return above
  // guarantees it stays below 1 in size, so the square root is real and h is not zero.
  const float sb = (ra - rb) / h;
  const float ca = std::sqrt(1 - sb * sb);
  return {[=](Vec2 p) {
            const Vec2 d = p - a;
            const Vec2 q{std::fabs(Dot(d, n)), Dot(d, u)};
            // Position along the slanted side: below 0 the nearest part is the cap at a, past ca *
            // h the cap at b, and between them the side itself. With radii 5 and 2 and h = 6, the
            // centre of b lands on k = ca * h, where both formulas give -2.
            const float k = Dot(q, {-sb, ca});
            if (k < 0) return Length(q) - ra;
            if (k > ca * h) return Length(q - Vec2{0, h}) - rb;
            return Dot(q, {ca, sb}) - ra;
          },
          bounds};
}

Shape Polygon(std::vector<Vec2> points) {
  const Box bounds = Around(points);
  return {[pts = std::move(points)](Vec2 p) {
            const size_t n = pts.size();
            // Holds the squared distance to the nearest edge; the single root is taken at the end.
            float best = Dot(p - pts[0], p - pts[0]);
            float sign = 1;
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              const Vec2 e = pts[j] - pts[i];
              const Vec2 w = p - pts[i];
              const float t = Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
              const Vec2 off = w - e * t;
              best = std::min(best, Dot(off, off));
              // Flips the sign for each edge that a horizontal ray from p crosses, so an odd count
              // means inside and the winding direction does not matter. Counting one end of an
              // edge but not the other keeps a ray through a corner from counting it twice.
              const bool c0 = p.y >= pts[i].y, c1 = p.y<pts[j].y, c2 = e.x * w.y> e.y * w.x;
              if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
            }
            return sign * std::sqrt(best);
          },
          bounds};
}

Shape Between(Curve top, Curve bottom, float x0, float x1) {
  // y grows downwards, so the highest point is the smallest y. The curves are sampled one unit
  // apart, and the box gets 2 extra units for what lies between samples.
  float highest = std::numeric_limits<float>::max(), lowest = std::numeric_limits<float>::lowest();
  for (float x = x0; x <= x1; x += 1) {
    highest = std::min(highest, top(x));
    lowest = std::max(lowest, bottom(x));
  }
  // Distance to a curve along its normal, from the height difference and the local slope.
  auto across = [](const Curve& curve, Vec2 p) {
    const float slope = curve(p.x + 0.5f) - curve(p.x - 0.5f);
    return (curve(p.x) - p.y) / std::sqrt(1 + slope * slope);
  };
  return {[top = std::move(top), bottom = std::move(bottom), across, x0, x1](Vec2 p) {
            // Inside only when all four terms are negative. With flat curves at 10 and 20, y = 12
            // gives -2 from the top and -8 from the bottom, so the depth is 2, provided the sides
            // are farther away.
            return std::max({across(top, p), -across(bottom, p), x0 - p.x, p.x - x1});
          },
          {{x0, highest - 2}, {x1, lowest + 2}}};
}

Shape Union(Shape a, Shape b) {
  const Box bounds{{std::min(a.bounds.min.x, b.bounds.min.x), std::min(a.bounds.min.y, b.bounds.min.y)},
                   {std::max(a.bounds.max.x, b.bounds.max.x), std::max(a.bounds.max.y, b.bounds.max.y)}};
  // b lies inside its bounds, so from a point outside them it is at least as far as they are: there
  // it cannot be nearer than a when they are no nearer either, and a long union (a row of spikes)
  // works out only the parts near each pixel.
  return {[da = std::move(a.distance), db = std::move(b.distance), near = b.bounds](Vec2 p) {
            const float d = da(p);
            const Vec2 out{std::max({near.min.x - p.x, p.x - near.max.x, 0.0f}),
                           std::max({near.min.y - p.y, p.y - near.max.y, 0.0f})};
            const float away = Length(out);
            // Inside the box away is 0 and says nothing about b, so b must be asked; otherwise a
            // point within a would miss a greater depth in b. The shortcut relies on b's bounds
            // enclosing all of b.
            return away > 0 && away >= d ? d : std::min(d, db(p));
          },
          bounds};
}

Shape Subtract(Shape a, Shape b) {
  const Box bounds = a.bounds;
  return {
      [da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), -db(p)); },
      bounds};
}

Shape Intersect(Shape a, Shape b) {
  const Box bounds{{std::max(a.bounds.min.x, b.bounds.min.x), std::max(a.bounds.min.y, b.bounds.min.y)},
                   {std::min(a.bounds.max.x, b.bounds.max.x), std::min(a.bounds.max.y, b.bounds.max.y)}};
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), db(p)); },
          bounds};
}

Shape Grow(Shape s, float by) {
  // Shrinking keeps the old box, which is larger than needed but still encloses the shape.
  const Box bounds = Grown(s.bounds, std::max(by, 0.0f));
  return {[d = std::move(s.distance), by](Vec2 p) { return d(p) - by; }, bounds};
}

Shape Rotate(Shape s, Vec2 pivot, float radians) {
  const float c = std::cos(radians), sn = std::sin(radians);
  const Box b = s.bounds;
  const Vec2 corners[] = {Turned(b.min, pivot, c, sn), Turned({b.max.x, b.min.y}, pivot, c, sn),
                          Turned(b.max, pivot, c, sn), Turned({b.min.x, b.max.y}, pivot, c, sn)};
  // The shape stays put and the query point is turned back instead; the new box encloses the four
  // turned corners of the old one.
  return {[d = std::move(s.distance), pivot, c, sn](Vec2 p) { return d(Turned(p, pivot, c, -sn)); },
          Around(corners)};
}

Shape Move(Shape s, Vec2 offset) {
  const Box bounds{s.bounds.min + offset, s.bounds.max + offset};
  return {[d = std::move(s.distance), offset](Vec2 p) { return d(p - offset); }, bounds};
}

Canvas::Canvas(int width, int height, bool wrapX)
    : width_(width),
      height_(height),
      wrapX_(wrapX),
      pixels_(static_cast<size_t>(width * height), Color{0, 0, 0, 0}) {}

// Calls cover for pixels within the bounds, clipped to the canvas so that Put's index stays in
// range. A wrapping canvas makes three passes, one width apart, and passes the position in the
// shape's own coordinates: at width 100, a shape spanning 95 to 110 also reaches pixel 3, as x =
// 103.5. A shape wider than the canvas can blend into the same pixel more than once.
template <class F>
void Canvas::ForEachPixel(Box bounds, F&& cover) {
  const float w = static_cast<float>(width_);
  const int j0 = std::max(0, static_cast<int>(std::floor(bounds.min.y)));
  const int j1 = std::min(height_ - 1, static_cast<int>(std::ceil(bounds.max.y)));
  for (int k = wrapX_ ? -1 : 0; k <= (wrapX_ ? 1 : 0); ++k) {
    const float shift = static_cast<float>(k) * w;
    const int i0 = std::max(0, static_cast<int>(std::floor(bounds.min.x + shift)));
    const int i1 = std::min(width_ - 1, static_cast<int>(std::ceil(bounds.max.x + shift)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        cover(i, j, Vec2{static_cast<float>(i) + 0.5f - shift, static_cast<float>(j) + 0.5f});
  }
}

// Takes c with straight alpha and multiplies it in here. White at half coverage over a clear pixel
// stores 0.5 in all four channels.
void Canvas::Put(int x, int y, Color c, float coverage, Blend blend) {
  Color& d = pixels_[static_cast<size_t>(y * width_ + x)];
  const float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  switch (blend) {
    case Blend::Over:
      d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
      break;
    case Blend::Add:
      // Colour may pass 1 here and is kept, so later blends still see the full brightness; ToRgba8
      // clips it.
      d = {d.r + c.r * a, d.g + c.g * a, d.b + c.b * a, d.a + a * (1 - d.a)};
      break;
    case Blend::Atop:
      // Scaling by the existing alpha confines the paint to what is already drawn and leaves the
      // silhouette unchanged.
      d = {c.r * a * d.a + d.r * (1 - a), c.g * a * d.a + d.g * (1 - a), c.b * a * d.a + d.b * (1 - a), d.a};
      break;
    case Blend::Erase:
      // Only the alpha of c matters here; its colour is ignored.
      d = {d.r * (1 - a), d.g * (1 - a), d.b * (1 - a), d.a * (1 - a)};
      break;
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, Blend blend, float softness) {
  softness = std::max(softness, 1e-3f);
  ForEachPixel(Grown(shape.bounds, softness), [&](int x, int y, Vec2 p) {
    // The edge fades across a band softness wide, centred on the outline, where coverage is one
    // half. With softness 4, a point 1 outside gets 0.25, which the easing below lowers to about
    // 0.16.
    float coverage = Clamp01(0.5f - shape.distance(p) / softness);
    if (softness > 1) coverage = coverage * coverage * (3 - 2 * coverage);
    if (coverage > 0) Put(x, y, paint(p), coverage, blend);
  });
}

void Canvas::Fill(const Shape& shape, Color color, Blend blend, float softness) {
  Fill(shape, Solid(color), blend, softness);
}

void Canvas::Glow(Vec2 centre, float radius, Color color, float power, Blend blend) {
  ForEachPixel(Grown({centre, centre}, radius), [&](int x, int y, Vec2 p) {
    const float t = 1 - Length(p - centre) / radius;
    // The test also keeps std::pow from a negative base, which gives NaN for fractional powers. At
    // power 2 the glow halfway out is a quarter of full strength.
    if (t > 0) Put(x, y, color, std::pow(t, power), blend);
  });
}

void Canvas::Flood(const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      Put(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1, Blend::Over);
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  const size_t n = pixels_.size();
  std::vector<uint8_t> out(n * 4, 0);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (size_t i = 0; i < n; ++i) {
    const Color& c = pixels_[i];
    const float a = Clamp01(c.a);
    const uint8_t alpha = byte(a);
    // Skipping pixels whose alpha rounds to 0 also keeps the divisions below away from zero.
    if (alpha == 0) continue;
    out[i * 4 + 0] = byte(c.r / a);
    out[i * 4 + 1] = byte(c.g / a);
    out[i * 4 + 2] = byte(c.b / a);
    out[i * 4 + 3] = alpha;
  }
  // Clear pixels take the colour of their drawn neighbours, so a filtered, scaled sprite does not
  // pick up a dark fringe from the black of its transparent border.
  for (int pass = 0; pass < 2; ++pass) {
    // Reads from out and writes to next, so colour spreads one pixel per pass instead of running
    // along the scan order. Alpha stays 0 throughout.
    std::vector<uint8_t> next = out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t i = static_cast<size_t>(y * width_ + x) * 4;
        if (out[i + 3] != 0 || out[i] | out[i + 1] | out[i + 2]) continue;
        int sum[3] = {0, 0, 0}, count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const size_t j = static_cast<size_t>(ny * width_ + nx) * 4;
            // A neighbour counts if it is drawn, even in black, or was coloured by the first pass;
            // that is how the second pass reaches one pixel further.
            if (out[j + 3] == 0 && !(out[j] | out[j + 1] | out[j + 2])) continue;
            for (int ch = 0; ch < 3; ++ch) sum[ch] += out[j + static_cast<size_t>(ch)];
            ++count;
          }
        if (count == 0) continue;
        for (int ch = 0; ch < 3; ++ch)
          next[i + static_cast<size_t>(ch)] = static_cast<uint8_t>(sum[ch] / count);
      }
    out = std::move(next);
  }
  return out;
}

float Noise(Vec2 p, int periodX, uint32_t seed) {
  // Rounds down rather than towards zero, so the fraction stays positive left of the origin: -0.25
  // lies in cell -1 at 0.75.
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  // Slope and curvature are zero at both ends, so neighbouring cells join without a crease.
  auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const float tx = fade(p.x - fx), ty = fade(p.y - fy);
  const float a = Lattice(ix, iy, periodX, seed), b = Lattice(ix + 1, iy, periodX, seed);
  const float c = Lattice(ix, iy + 1, periodX, seed), d = Lattice(ix + 1, iy + 1, periodX, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed weights keeps the result in the range of a single Noise call: three
// octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this divides zero by
// zero.
float Fractal(Vec2 p, int periodX, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(p, periodX, seed + static_cast<uint32_t>(o) * 7919u);
    weight += amplitude;
    amplitude *= 0.5f;
    p = p * 2.0f;
    // Doubles along with p, so the octaves all repeat over the same stretch of the original x. A
    // period of 0 stays 0 and never wraps.
    periodX *= 2;
  }
  return sum / weight;
}

}  // namespace art
