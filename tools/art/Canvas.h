#pragma once
// A small vector painter for the game's sprites: shapes are signed distance functions in pixels, so
// every edge is antialiased from its exact coverage, outlines are a shape grown by a width, and soft
// shadows or glows are the same shape with a wider edge. Pixels are kept premultiplied in floats and
// only rounded to 8 bits once, at the end. Coordinates: x right, y down, pixel (i, j) centred on
// (i + 0.5, j + 0.5).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace art {

using engine::Color;
using engine::Vec2;

// 0xRRGGBB with an alpha.
[[nodiscard]] Color Hex(uint32_t rgb, float alpha = 1);
// a at t = 0 to b at t = 1, every channel (t clamped).
[[nodiscard]] Color Mix(Color a, Color b, float t);
// The colour with its alpha replaced.
[[nodiscard]] Color WithAlpha(Color c, float alpha);

// Colour per point; solid fills are the common case.
using Paint = std::function<Color(Vec2)>;
[[nodiscard]] Paint Solid(Color c);
// From ca at a to cb at b, constant across that direction, clamped beyond the ends.
[[nodiscard]] Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb);
// From inner at `centre` to outer at `radius` and beyond.
[[nodiscard]] Paint Radial(Vec2 centre, float radius, Color inner, Color outer);

struct Box {
  Vec2 min, max;
};

// Distance to the outline in pixels, negative inside, with bounds that hold every inside point (so
// from outside them the shape is at least as far as they are, which unions rely on).
struct Shape {
  std::function<float(Vec2)> distance;
  Box bounds;
};

[[nodiscard]] Shape Circle(Vec2 centre, float radius);
[[nodiscard]] Shape Ellipse(Vec2 centre, Vec2 radii);
// Axis-aligned box with rounded corners (radius 0 for sharp ones).
[[nodiscard]] Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
// A segment swept by a circle whose radius goes from ra at a to rb at b.
[[nodiscard]] Shape Capsule(Vec2 a, float ra, Vec2 b, float rb);
// Any simple outline, either winding.
[[nodiscard]] Shape Polygon(std::vector<Vec2> points);
// The band between the curves y = top(x) and y = bottom(x) (screen y down) over x in [x0, x1].
// The curves must be smooth; their slopes keep the edges one pixel wide.
using Curve = std::function<float(float)>;
[[nodiscard]] Shape Between(Curve top, Curve bottom, float x0, float x1);

[[nodiscard]] Shape Union(Shape a, Shape b);
[[nodiscard]] Shape Subtract(Shape a, Shape b);
[[nodiscard]] Shape Intersect(Shape a, Shape b);
// Grown outwards by `by` pixels (shrunk when negative), with rounded corners.
[[nodiscard]] Shape Grow(Shape s, float by);
// Turned by `radians` (clockwise on screen) about `pivot`.
[[nodiscard]] Shape Rotate(Shape s, Vec2 pivot, float radians);
// Moved by `offset`.
[[nodiscard]] Shape Move(Shape s, Vec2 offset);

enum class Blend {
  Over,   // paint over what is there
  Add,    // light: adds colour, and alpha where the canvas was clear
  Atop,   // paint only where the canvas already has alpha (shading inside a shape)
  Erase,  // removes what is there by the paint's alpha
};

class Canvas final {
 public:
  // `wrapX`: a shape running past the left or right edge comes back in at the other, so the
  // picture tiles horizontally.
  Canvas(int width, int height, bool wrapX = false);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] bool WrapsX() const { return wrapX_; }

  // Paints the inside of `shape`. `softness` is the width of the edge in pixels: 1 is a crisp
  // antialiased edge, more is a soft one.
  void Fill(const Shape& shape, const Paint& paint, Blend blend = Blend::Over, float softness = 1);
  void Fill(const Shape& shape, Color color, Blend blend = Blend::Over, float softness = 1);
  // A round light: `color` at the centre fading to nothing at `radius` along (1 - r/R)^power.
  void Glow(Vec2 centre, float radius, Color color, float power = 2, Blend blend = Blend::Add);
  // Every pixel through `paint` (backgrounds).
  void Flood(const Paint& paint);

  // Straight-alpha RGBA, 8 bits a channel, rows top to bottom.
  [[nodiscard]] std::vector<uint8_t> ToRgba8() const;

 private:
  // Calls `cover(x, y, p)` for each pixel whose centre lies in `bounds`, with p the point in the
  // shape's own frame (shifted by a width when the canvas wraps).
  template <class F>
  void ForEachPixel(Box bounds, F&& cover);
  void Put(int x, int y, Color c, float coverage, Blend blend);

  int width_;
  int height_;
  bool wrapX_;
  std::vector<Color> pixels_;  // premultiplied
};

// Smooth value noise in [0, 1], repeating every `periodX` lattice cells along x (0: no repeat).
[[nodiscard]] float Noise(Vec2 p, int periodX, uint32_t seed);
// Octaves of Noise, each twice as fine and half as strong; the period doubles with them.
[[nodiscard]] float Fractal(Vec2 p, int periodX, uint32_t seed, int octaves);

// Smooth 0..1 step between edges e0 and e1.
[[nodiscard]] float SmoothStep(float e0, float e1, float x);

}  // namespace art
