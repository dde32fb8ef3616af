#include "tools/art/Art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "tools/art/Canvas.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
// Layer sizes its canvas from these and Ridge repeats over the width, so the two stay in step.
// Many positions in the layers are plain numbers that assume 1024 x 512, such as bands filled down
// to y = 520 to run past the bottom.
constexpr float kLayerWidth = 1024;
constexpr float kLayerHeight = 512;

// A deterministic source of jitter for placing clouds, tufts and glints (xorshift32).
class Rng {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
  explicit Rng(uint32_t seed) : state_(seed ? seed : 1u) {}
  // Uniform in [lo, hi).
  float Range(float lo, float hi) {
    // Each call moves the state on by one step whatever the bounds, so changing a range keeps
    // later draws the same, while adding a call does not.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24: for Range(0, 60),
    // bits of 0x800000 give 30.
    return lo + (hi - lo) * static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
  }

 private:
  uint32_t state_;
};

// Maps a drawing's own design units onto the canvas, so one drawing serves several sizes.
struct Frame {
  // The defaults map design units straight to pixels, which is what Keeper and Flame use when they
  // pass {}.
  Vec2 origin{0, 0};
  float scale = 1;
  [[nodiscard]] Vec2 P(float x, float y) const { return origin + Vec2{x, y} * scale; }
  // Lengths and radii are scaled but not shifted; passing a length through P would add the origin
  // to it.
  [[nodiscard]] float L(float v) const { return v * scale; }
};

// Lets a straight horizontal edge be given to Between, which takes curves.
Curve Flat(float y) {
  return [y](float) { return y; };
}

// A rolling skyline around `base` that repeats across the layer's width. Sampled every half pixel
// once, since shapes look it up several times for every pixel.
Curve Ridge(float base, float amplitude, int cells, uint32_t seed, int octaves = 3) {
  constexpr int kPerPixel = 2;
  constexpr int kSamples = static_cast<int>(kLayerWidth) * kPerPixel;
  // Copies of the returned curve share this one table, which lives as long as the last of them.
  auto table = std::make_shared<std::vector<float>>(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const float x = static_cast<float>(i) / kPerPixel;
    // Across the layer the noise coordinate runs from 0 to `cells`, and the same number is passed
    // as the repeat, so the right end meets the left. A noise value of 0.5 gives `base`; 0.75 adds
    // half the amplitude, which is lower on the picture because y grows downwards.
    const float n = Fractal({x / kLayerWidth * static_cast<float>(cells), 0.37f}, cells, seed, octaves);
    (*table)[static_cast<size_t>(i)] = base + amplitude * (n - 0.5f) * 2;
  }
  return [table](float x) {
    const float s = x * kPerPixel;
    const float f = std::floor(s);
    // % keeps the sign of its left side, so the second step brings negative positions back into
    // the table: x = -0.5 becomes sample -1, then 2047.
    const int i = ((static_cast<int>(f) % kSamples) + kSamples) % kSamples;
    // The right neighbour wraps too, so past the last sample the curve slopes into the first one
    // with no jump.
    const float a = (*table)[static_cast<size_t>(i)], b = (*table)[static_cast<size_t>((i + 1) % kSamples)];
    return a + (b - a) * (s - f);
  };
}

// A star of `points` rays between radii `outer` and `inner`.
Shape Star(Vec2 c, float outer, float inner, int points, float turn) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Outer and inner points alternate every pi / points, 45 degrees for four rays. Taking off a
    // quarter turn makes the first ray point up when `turn` is 0.
    const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points) - kPi / 2;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Polygon(std::move(pts));
}

// The band of `s` along the side that `away` points from: a rim light or a shadow edge.
Shape Rim(const Shape& s, Vec2 away) { return Subtract(s, Move(s, away)); }

// A vertical gradient through several stops (y, colour), stops in ascending y.
Paint Vertical(std::vector<std::pair<float, Color>> stops) {
  // The paint owns its stops, so it can outlive the caller's list, which must not be empty. Above
  // the first stop and below the last the colour stays flat. With stops at 228 and 251, y = 239.5
  // is an even mix. A point reaches a pair after passing its first stop, so equal stops cause no
  // division by zero.
  return [stops = std::move(stops)](Vec2 p) {
    if (p.y <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
      if (p.y <= stops[i].first)
        return Mix(stops[i - 1].second, stops[i].second,
                   (p.y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return stops.back().second;
  };
}

// --- the keeper -------------------------------------------------------------------------------

// The keeper alone (for engines placed as their own sprites), or with his engines built in.
enum class Engines { None, Single, Double };

// Shared by the keeper, the engine housing, the checkpoint and the lighthouse; the other drawings
// choose their own edge colour.
const Color kOutline = Hex(0x1B1626);

// A nozzle bell hanging from `top`, widening downwards.
Shape Bell(const Frame& f, Vec2 top, float topHalf, float bottomHalf, float height) {
  // The corners run round the bell in order and Grow then pushes the edge 1.5 units out. Outlines
  // and DrawBell both build on this shape, so they agree about its size.
  return Grow(Polygon({f.P(top.x - topHalf, top.y), f.P(top.x + topHalf, top.y),
                       f.P(top.x + bottomHalf, top.y + height), f.P(top.x - bottomHalf, top.y + height)}),
              f.L(1.5f));
}

void DrawBell(Canvas& c, const Frame& f, Vec2 top, float topHalf, float bottomHalf, float height) {
  const Shape bell = Bell(f, top, topHalf, bottomHalf, height);
  // Both ends of the gradient have the same y, so it runs purely from the bright left to the dark
  // right and makes the bell look round.
  c.Fill(bell, Linear(f.P(top.x - bottomHalf, 0), Hex(0xC3CCD6), f.P(top.x + bottomHalf, 0), Hex(0x4D5866)));
  // The dark mouth of the nozzle, and a brass mounting ring at the top.
  c.Fill(Ellipse(f.P(top.x, top.y + height), {f.L(bottomHalf - 1), f.L(2.6f)}), Hex(0x15131C));
  c.Fill(RoundedBox(f.P(top.x, top.y + 1), {f.L(topHalf + 3), f.L(3.2f)}, f.L(2.5f)),
         Linear(f.P(0, top.y - 2), Hex(0xF0C060), f.P(0, top.y + 4), Hex(0x8E5B22)));
}

void DrawKeeper(Canvas& c, const Frame& f, Engines engines) {
  // All the parts are built before anything is drawn, because the outline needs their union first.
  const Shape body = RoundedBox(f.P(64, 80), {f.L(25), f.L(24)}, f.L(20));
  const Shape head = Circle(f.P(64, 44), f.L(17));
  const Shape crown =
      Union(RoundedBox(f.P(64, 28), {f.L(17), f.L(7)}, f.L(5)), Ellipse(f.P(64, 24), {f.L(20), f.L(7)}));
  const Shape visor = Ellipse(f.P(67, 35), {f.L(19), f.L(4.2f)});
  const Shape beard = Union(Ellipse(f.P(64, 53), {f.L(15), f.L(9)}), Circle(f.P(64, 58), f.L(8)));

  // Engines and whatever holds them, first in the silhouette, drawn behind the body.
  const Shape mittens = Union(Circle(f.P(38, 86), f.L(7)), Circle(f.P(90, 86), f.L(7)));
  // These repeat the bells, bar, tanks and mittens painted further down, with the same numbers. A
  // part moved in one place but not the other would slip out of its outline. The double engine
  // leaves out the mittens, since its tanks hang at the sides.
  Shape gear = engines == Engines::None ? mittens
               : engines == Engines::Single
                   ? Union(Bell(f, {64, 101}, 9, 15, 18), mittens)
                   : Union(Union(RoundedBox(f.P(64, 86), {f.L(34), f.L(3.5f)}, f.L(3)),
                                 Union(RoundedBox(f.P(32, 84), {f.L(9), f.L(11)}, f.L(6)),
                                       RoundedBox(f.P(96, 84), {f.L(9), f.L(11)}, f.L(6)))),
                           Union(Bell(f, {32, 94}, 7, 12, 16), Bell(f, {96, 94}, 7, 12, 16)));
  const Shape silhouette = Union(Union(Union(body, head), Union(crown, visor)), Union(beard, gear));
  // The whole figure is filled dark and 2.6 units larger, then painted over. What stays visible is
  // one line round the outside, with none where the parts meet.
  c.Fill(Grow(silhouette, f.L(2.6f)), kOutline);

  if (engines == Engines::Single) {
    DrawBell(c, f, {64, 101}, 9, 15, 18);
  } else if (engines == Engines::Double) {
    c.Fill(RoundedBox(f.P(64, 86), {f.L(34), f.L(3.5f)}, f.L(3)), Hex(0x6B4A2E));
    for (const float x : {32.0f, 96.0f}) {
      // The bell goes first so the tank covers its mounting: the tank ends at 84 + 11 = 95, just
      // below the bell's top at 94.
      DrawBell(c, f, {x, 94}, 7, 12, 16);
      c.Fill(RoundedBox(f.P(x, 84), {f.L(9), f.L(11)}, f.L(6)),
             Linear(f.P(x - 9, 76), Hex(0xF0C060), f.P(x + 9, 95), Hex(0x8E5B22)));
      c.Fill(Circle(f.P(x - 3, 80), f.L(2.5f)), Hex(0xFFF0C0, 0.8f));
    }
  }

  // A red oilskin coat, lit from the upper left.
  c.Fill(body, Linear(f.P(44, 58), Hex(0xF5805A), f.P(86, 104), Hex(0xA83328)));
  c.Fill(Ellipse(f.P(53, 70), {f.L(9), f.L(6)}), Hex(0xFFFFFF, 0.22f), Blend::Atop, f.L(5));
  // The strap's lower end at (88, 100) lies outside the coat's rounded corner. Intersect cuts it
  // there; Atop would let it run on over the outline and gear already drawn.
  c.Fill(Intersect(body, Capsule(f.P(42, 62), f.L(3.6f), f.P(88, 100), f.L(3.6f))), Hex(0x5A3A28));
  c.Fill(RoundedBox(f.P(65, 81), {f.L(4), f.L(3.5f)}, f.L(1)), Hex(0xF2C14E));
  for (const float y : {90.0f, 98.0f}) c.Fill(Circle(f.P(60, y), f.L(1.8f)), Hex(0xF2C14E));
  // Matches the choice made for `gear`: mittens are painted just where the outline made room for
  // them.
  if (engines != Engines::Double)
    for (const float x : {38.0f, 90.0f})
      c.Fill(Circle(f.P(x, 86), f.L(7)), Radial(f.P(x - 2, 83), f.L(8), Hex(0x3A5288), Hex(0x1F2D4D)));

  // Face, white beard, bright eyes.
  c.Fill(head, Radial(f.P(58, 38), f.L(20), Hex(0xF8D5B0), Hex(0xD9A07E)));
  // The cheeks come after the head and before the beard, which covers their lower part.
  c.Glow(f.P(52, 47), f.L(6), Hex(0xF08080, 0.45f), 1.5f, Blend::Over);
  c.Glow(f.P(76, 47), f.L(6), Hex(0xF08080, 0.45f), 1.5f, Blend::Over);
  c.Fill(beard, Linear(f.P(64, 46), Hex(0xFBFAF6), f.P(64, 66), Hex(0xC9C4BC)));
  c.Fill(Circle(f.P(64, 46), f.L(3.6f)), Hex(0xE8A080));
  for (const float x : {57.0f, 71.0f}) {
    c.Fill(Circle(f.P(x, 41), f.L(2.5f)), kOutline);
    c.Fill(Circle(f.P(x + 0.8f, 40.2f), f.L(0.9f)), Hex(0xFFFFFF));
  }

  // A navy captain's cap with a white band, a gold badge and a black visor.
  c.Fill(crown, Linear(f.P(50, 18), Hex(0x3A5288), f.P(78, 34), Hex(0x1F2D4D)));
  // The band's half width of 21 is more than the crown's 20, and the intersection trims it to the
  // curve of the cap.
  c.Fill(Intersect(crown, RoundedBox(f.P(64, 31), {f.L(21), f.L(2.3f)}, f.L(1))), Hex(0xF3F0E6));
  c.Fill(Circle(f.P(64, 26), f.L(3)), Hex(0xF2C14E));
  c.Fill(visor, Hex(0x141826));
  c.Fill(Ellipse(f.P(62, 34), {f.L(12), f.L(1.2f)}), Hex(0x5A6A90, 0.8f));
}

// The flame in a 64 x 128 design: the nozzle end at (32, 6), burning downwards.
void DrawFlame(Canvas& c, const Frame& f, Blend blend = Blend::Over) {
  // With the default blend the halo adds light to what is around it. Any other blend is passed on,
  // so the icon's Atop holds the halo inside the badge as well as the flame.
  c.Glow(f.P(32, 38), f.L(28), Hex(0xFF8A3D, 0.45f), 2, blend == Blend::Over ? Blend::Add : blend);
  // Three capsules of falling length, ending at y = 116, 86 and 48, lie over each other, so the
  // flame turns paler towards the nozzle. The longest fades to zero alpha at its tip.
  c.Fill(Capsule(f.P(32, 18), f.L(14), f.P(32, 116), f.L(2)),
         Linear(f.P(32, 10), Hex(0xFF7A2E, 0.95f), f.P(32, 118), Hex(0xD9362B, 0)), blend, f.L(3));
  c.Fill(Capsule(f.P(32, 13), f.L(10.5f), f.P(32, 86), f.L(1.5f)),
         Linear(f.P(32, 10), Hex(0xFFD05A), f.P(32, 88), Hex(0xFF8A3D, 0.2f)), blend, f.L(2));
  c.Fill(Capsule(f.P(32, 10), f.L(6), f.P(32, 48), f.L(1)),
         Linear(f.P(32, 8), Hex(0xFFFFFF), f.P(32, 50), Hex(0xFFE9A0, 0.4f)), blend, f.L(1.5f));
}

Canvas Keeper(Engines engines) {
  Canvas c(128, 128);
  DrawKeeper(c, {}, engines);
  return c;
}

// One engine on its own, to sit on an engine object: the bell hangs from the top, mouth down.
Canvas EngineHousing() {
  Canvas c(64, 64);
  // At scale 1.5 the engine's middle, x = 16 in the design, lands at 8 + 24 = 32, the middle of
  // the 64 pixel canvas.
  const Frame f{{32 - 16 * 1.5f, 0}, 1.5f};
  // The box repeats the mounting ring DrawBell paints, with half width 8 + 3 and centre y 10 + 1,
  // so the outline goes round the ring too.
  c.Fill(Grow(Union(Bell(f, {16, 10}, 8, 13, 22), RoundedBox(f.P(16, 11), {f.L(11), f.L(3.2f)}, f.L(2.5f))),
              f.L(2.6f)),
         kOutline);
  DrawBell(c, f, {16, 10}, 8, 13, 22);
  return c;
}

Canvas Flame() {
  Canvas c(64, 128);
  DrawFlame(c, {});
  return c;
}

// --- spark, checkpoint ------------------------------------------------------------------------

Canvas SparkLit() {
  Canvas c(128, 128);
  const Vec2 m{64, 64};
  // A radius of 62 about the centre stops 2 pixels short of the edge, which keeps the border
  // clear.
  c.Glow(m, 62, Hex(0xFFB347, 0.55f), 2.2f);
  c.Glow(m, 30, Hex(0xFFE7A0, 0.7f), 1.6f);
  // A warm dark edge keeps the spark readable against the pale shore sky too.
  c.Fill(Grow(Union(Star(m, 44, 7, 4, 0), Star(m, 24, 6, 4, kPi / 4)), 2.5f), Hex(0xC0601A, 0.9f));
  c.Fill(Star(m, 46, 7, 4, 0), Radial(m, 46, Hex(0xFFFFF4), Hex(0xFFC14A, 0.7f)));
  // A turn of pi / 4 puts the four short rays in the gaps between the long ones.
  c.Fill(Star(m, 24, 6, 4, kPi / 4), Radial(m, 24, Hex(0xFFFFFF), Hex(0xFFD36B, 0.8f)));
  c.Fill(Circle(m, 10), Hex(0xFFFFFF));
  for (const Vec2 d : {Vec2{26, -30}, Vec2{-32, 22}, Vec2{30, 28}})
    c.Fill(Star(m + d, 6, 1.5f, 4, 0), Hex(0xFFF3C4, 0.9f));
  return c;
}

Canvas SparkPop() {
  Canvas c(128, 128);
  const Vec2 m{64, 64};
  c.Glow(m, 58, Hex(0xFFB347, 0.25f), 2);
  c.Fill(Subtract(Circle(m, 44), Circle(m, 38)), Radial(m, 44, Hex(0xFFF6D0, 0.9f), Hex(0xFFC14A, 0.6f)),
         Blend::Over, 2);
  for (int i = 0; i < 8; ++i) {
    // Eight shards 45 degrees apart, starting at 22.5 so that none points straight up or sideways.
    const float a = kTwoPi * static_cast<float>(i) / 8 + kPi / 8;
    const Vec2 dir{std::cos(a), std::sin(a)};
    // `side` is `dir` turned a quarter, which gives each shard its width. The shards reach from 46
    // to 58 pixels out, clear of the ring that ends at 44.
    const Vec2 side{-dir.y, dir.x};
    const Vec2 p = m + dir * 52;
    c.Fill(Polygon({p - dir * 6, p + side * 2.5f, p + dir * 6, p - side * 2.5f}), Hex(0xFFD36B));
  }
  c.Fill(Circle(m, 5), Hex(0xFFF6D0, 0.7f), Blend::Over, 2);
  return c;
}

// What a death leaves behind: the sea thrown up where the keeper fell in.
Canvas Splash() {
  Canvas c(128, 128);
  const Vec2 base{64, 104};
  // A crown of water: tongues leaning outwards from the surface, drops flung off their tips.
  for (int i = -3; i <= 3; ++i) {
    const float lean = 0.2f * static_cast<float>(i);
    const float h = 62 - 7 * std::fabs(static_cast<float>(i));
    const Vec2 foot = base + Vec2{8.0f * static_cast<float>(i), 0};
    const Vec2 tip = foot + Vec2{std::sin(lean), -std::cos(lean)} * h;
    c.Fill(Grow(Capsule(foot, 7, tip, 2.5f), 2), Hex(0x0E3B48, 0.9f));
    c.Fill(Capsule(foot, 7, tip, 2.5f), Linear(foot, Hex(0x2E9FB0), tip, Hex(0xE8FFFC)));
    c.Fill(Circle(tip + Vec2{std::sin(lean), -std::cos(lean)} * 9, 3.5f), Hex(0xE8FFFC));
  }
  c.Fill(Ellipse(base, {52, 9}), Vertical({{95, Hex(0xCFF7F2)}, {113, Hex(0x2E9FB0)}}));
  return c;
}

// What a death leaves behind: the blade striking the keeper's brass, a burst of hot sparks.
Canvas Clang() {
  Canvas c(128, 128);
  const Vec2 m{64, 64};
  c.Glow(m, 60, Hex(0xFFD070, 0.5f), 2);
  c.Fill(Grow(Star(m, 46, 9, 6, 0.2f), 2.5f), Hex(0x5A2A10, 0.9f));
  c.Fill(Star(m, 46, 9, 6, 0.2f), Radial(m, 46, Hex(0xFFFFFF), Hex(0xFFB040)));
  Rng rng(131);
  for (int i = 0; i < 9; ++i) {
    const float a = rng.Range(0, kTwoPi);
    const Vec2 dir{std::cos(a), std::sin(a)};
    const float r = rng.Range(34, 54);
    c.Fill(Capsule(m + dir * (r - 10), 1.2f, m + dir * r, 2.2f), Hex(0xFFF0B0));
  }
  c.Fill(Circle(m, 9), Hex(0xFFFFFF));
  return c;
}

Canvas Checkpoint(bool raised) {
  Canvas c(128, 256);
  // Pole, base and knob are the same for both states, so swapping one sprite for the other leaves
  // the post where it was and changes the flag.
  const Shape pole = RoundedBox({40, 132}, {4.5f, 110}, 4);
  const Shape base = Union(Ellipse({40, 242}, {30, 9}), RoundedBox({40, 236}, {17, 8}, 5));
  const Shape knob = Circle({40, 20}, 7);
  Shape flag = [raised] {
    std::vector<Vec2> pts;
    if (raised) {
      // A pennant flying in the wind: its edges ripple and it ends in a swallowtail.
      for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16;
        // The top edge runs left to right and the bottom edge comes back right to left, so the
        // outline does not cross itself. The 6 * t terms bring the two edges closer together
        // towards the free end.
        pts.push_back({45 + 72 * t, 30 + 5 * std::sin(t * kTwoPi * 1.1f) + 6 * t});
      }
      // The tips end at x = 45 + 72 = 117, and this point 13 pixels further in cuts the notch
      // between them.
      pts.push_back({104, 57});
      for (int i = 16; i >= 0; --i) {
        const float t = static_cast<float>(i) / 16;
        pts.push_back({45 + 72 * t, 84 + 5 * std::sin(t * kTwoPi * 1.1f + 0.5f) - 6 * t});
      }
    } else {
      // Furled at the foot of the post, hanging in folds.
      pts = {{45, 160}, {66, 162}, {71, 178}, {65, 196}, {70, 214}, {60, 230}, {45, 226}};
    }
    return Polygon(std::move(pts));
  }();
  c.Fill(Grow(Union(Union(pole, base), Union(knob, flag)), 2.5f), kOutline);
  c.Fill(pole, Linear({35, 0}, Hex(0xE2DDD2), {45, 0}, Hex(0x77746E)));
  c.Fill(base, Vertical({{228, Hex(0x8A857E)}, {251, Hex(0x4A4642)}}));
  // The base minus a copy of itself moved 3 down leaves a strip along its upper edge, which reads
  // as light from above. The other Rim calls work the same way: the strip lies opposite to the
  // move.
  c.Fill(Rim(base, {0, 3}), Hex(0xB8B2A8, 0.8f), Blend::Atop);
  if (raised) {
    c.Fill(flag, [](Vec2 p) {
      const float t = (p.x - 45) / 72;
      // Uses the wavelength of the flag's edges, so the shading follows the ripples. The
      // brightness runs between 0.64 and 1.
      const float shade = 0.82f + 0.18f * std::cos(t * kTwoPi * 1.1f + 0.8f);
      const Color red = Hex(0xE0523A);
      return Color{red.r * shade, red.g * shade, red.b * shade, 1};
    });
    // The phase of 0.25 is midway between the top edge's 0 and the bottom edge's 0.5, so the
    // stripe bends along with both.
    c.Fill(Between([](float x) { return 47 + 5 * std::sin((x - 45) / 72 * kTwoPi * 1.1f + 0.25f); },
                   [](float x) { return 63 + 5 * std::sin((x - 45) / 72 * kTwoPi * 1.1f + 0.25f); }, 40, 124),
           Hex(0xF6F1E6), Blend::Atop);
    // The glow comes before the knob, which is then painted crisply over it. Its radius of 19
    // about y = 20 ends one pixel below the top of the canvas.
    c.Glow({40, 20}, 19, Hex(0xFFD36B, 0.7f), 1.5f);
    c.Fill(knob, Radial({38, 18}, 8, Hex(0xFFFBE0), Hex(0xFFC14A)));
  } else {
    // The lowered flag is the raised one's red taken three fifths of the way to grey.
    c.Fill(flag, Linear({45, 170}, Mix(Hex(0xE0523A), Hex(0x8A8F99), 0.6f), {74, 224}, Hex(0x5E636C)));
    for (const float x : {53.0f, 61.0f})
      c.Fill(Capsule({x, 166}, 1.6f, {x + 1, 224}, 1.6f), Hex(0x2E3138, 0.35f), Blend::Atop, 2.5f);
    // The band spans the whole canvas, so it is cut to the flag; Atop alone would also stripe the
    // pole.
    c.Fill(Intersect(flag, Between(Flat(186), Flat(196), 0, 128)), Hex(0xC8C4BC, 0.6f), Blend::Atop);
    c.Fill(knob, Radial({38, 18}, 8, Hex(0xB08A50), Hex(0x6B4E26)));
  }
  return c;
}

// --- hazards and the platform -----------------------------------------------------------------

Canvas WaterSurface() {
  Canvas c(256, 128, true);
  auto crest = [](float x) {
    // Two and five whole waves fit into 256 pixels, so the crest ends at the height it starts from
    // and the water tiles. The wave counts have to stay whole numbers. The crest stays between 12
    // and 24, and the gradient below starts at that 12.
    return 18 + 4 * std::sin(x / 256 * kTwoPi * 2) + 2 * std::sin(x / 256 * kTwoPi * 5 + 1);
  };
  // Reaches to 140 on a canvas 128 high, so the soft lower edge of the shape falls outside the
  // picture.
  c.Fill(Between(crest, Flat(140), 0, 256),
         Vertical({{12, Hex(0x4CC3C0, 0.92f)}, {128, Hex(0x145E6E, 0.97f)}}));
  c.Fill(Between(
             crest, [&](float x) { return crest(x) + 5; }, 0, 256),
         Hex(0xC9F7F0, 0.85f), Blend::Atop, 1.5f);
  Rng rng(17);
  for (int i = 0; i < 14; ++i) {
    // Separate declarators are evaluated in order, so x is drawn before y with any compiler.
    const float x = rng.Range(0, 256), y = rng.Range(36, 118);
    const float len = rng.Range(6, 16);
    c.Fill(Capsule({x - len, y}, 1.2f, {x + len, y}, 1.2f), Hex(0xA8ECE6, rng.Range(0.15f, 0.4f)),
           Blend::Atop, 1.5f);
  }
  for (int i = 0; i < 6; ++i) {
    const float x = rng.Range(0, 256);
    // Drawn without Atop, unlike the glints, so the foam can stand up above the water line.
    c.Fill(Ellipse({x, crest(x) + 1}, {rng.Range(5, 9), 2.2f}), Hex(0xFFFFFF, 0.9f));
  }
  return c;
}

Canvas Stalactite() {
  Canvas c(128, 256);
  // A knobbly spike: lumps of dripstone narrowing to a sharp tip, hung from a lump of ceiling.
  auto half = [](float t, uint32_t seed) {
    const float lumps = (Fractal({t * 7, 0.5f}, 0, seed, 3) - 0.5f) * 36;
    return std::max(1.0f, 46 * std::pow(1 - t, 1.5f) + lumps * (1 - t));
  };
  std::vector<Vec2> pts;
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40;
    pts.push_back({64 + half(t, 3), 16 + t * 214});
  }
  for (int i = 40; i >= 0; --i) {
    const float t = static_cast<float>(i) / 40;
    pts.push_back({64 - half(t, 9), 16 + t * 214});
  }
  for (int i = 1; i < 8; ++i) {
    const float x = 14 + 100 * static_cast<float>(i) / 8;
    pts.push_back({x, 7 + 4 * std::sin(static_cast<float>(i) * 2.1f)});
  }
  const Shape rock = Polygon(pts);
  c.Fill(Grow(rock, 2.5f), Hex(0x0C1022));
  c.Fill(rock, [](Vec2 p) {
    const float mottle = Fractal({p.x / 14, p.y / 14}, 0, 21, 3);
    // Pale dripstone, so the spikes read against the caves' dark blue.
    const Color side = Mix(Hex(0xEEF1FF), Hex(0x98A0D0), (p.x - 24) / 80);
    return Mix(Mix(side, Hex(0xB0A4D8), p.y / 400), Hex(0x6A70A0), (mottle - 0.4f) * 0.8f);
  });
  c.Fill(Rim(rock, {5, 2}), Hex(0x8FA8E8, 0.55f), Blend::Atop, 2);
  c.Fill(Rim(rock, {-5, 0}), Hex(0x0C1022, 0.45f), Blend::Atop, 3);
  c.Fill(Capsule({50, 34}, 3.5f, {62, 200}, 0.8f), Hex(0xB8D8FF, 0.45f), Blend::Atop, 3);
  c.Fill(Capsule({64, 236}, 0.8f, {64, 243}, 4), Hex(0x8FD8FF, 0.95f));
  c.Fill(Circle({62.8f, 242}, 1.2f), Hex(0xFFFFFF));
  return c;
}

Canvas Blade() {
  Canvas c(256, 256);
  // The hub sits at the middle of the canvas, so turning the sprite about its centre turns the
  // blade about its hub.
  const Vec2 pivot{128, 128};
  const Shape arm = RoundedBox({128, 166}, {5, 40}, 3);
  // A disc minus a slightly larger one centred 50 pixels higher. What remains at the middle runs
  // from 120 + 78 = 198 to 170 + 74 = 244, which is the span the gradient is set for.
  const Shape crescent = Subtract(Circle({128, 170}, 74), Circle({128, 120}, 78));
  const Shape hub = Circle(pivot, 12);
  c.Fill(Grow(Union(Union(arm, crescent), hub), 2.5f), Hex(0x15161D));
  c.Fill(arm, Linear({123, 0}, Hex(0x7A8090), {133, 0}, Hex(0x3A3E48)));
  c.Fill(crescent, Vertical({{196, Hex(0xC9D3DE)}, {244, Hex(0x6F7C8C)}}));
  // Moving the copy up leaves the lower edge, the bright cutting side; the next line moves it down
  // and shades the upper edge.
  c.Fill(Rim(crescent, {0, -4}), Hex(0xF4F8FF, 0.95f), Blend::Atop);
  c.Fill(Rim(crescent, {0, 6}), Hex(0x3A4250, 0.5f), Blend::Atop, 2);
  c.Fill(Circle({128, 203}, 6), Hex(0x3A3E48));
  c.Fill(hub, Radial({124, 124}, 14, Hex(0x8A90A0), Hex(0x30343E)));
  c.Fill(Circle(pivot, 4.5f), Hex(0xC9D3DE));
  return c;
}

Canvas StormCloud() {
  Canvas c(256, 192);
  Shape cloud = RoundedBox({128, 118}, {96, 28}, 28);
  for (const auto& [x, y, r] : {std::tuple{70.0f, 92.0f, 42.0f},
                                {122.0f, 70.0f, 52.0f},
                                {176.0f, 84.0f, 46.0f},
                                {212.0f, 108.0f, 32.0f},
                                {44.0f, 114.0f, 30.0f}})
    cloud = Union(std::move(cloud), Circle({x, y}, r));
  const Shape bolt =
      Polygon({{140, 128}, {112, 160}, {127, 161}, {106, 186}, {146, 150}, {130, 149}, {150, 128}});
  c.Glow({128, 160}, 40, Hex(0xFFE45C, 0.45f), 2);
  c.Fill(Grow(bolt, 2), Hex(0x2A2336));
  c.Fill(bolt, Linear({128, 128}, Hex(0xFFF6C0), {120, 186}, Hex(0xFFD23C)));
  c.Fill(Grow(cloud, 2.5f), Hex(0x17161F));
  // Pale, lit by its own lightning, so it shows against the storm's night sky.
  c.Fill(cloud, Vertical({{20, Hex(0xC2BBDD)}, {100, Hex(0x948CB6)}, {146, Hex(0x635C84)}}));
  c.Fill(Rim(cloud, {4, 6}), Hex(0xE6E1F7, 0.6f), Blend::Atop, 2);
  // Angry, glowing eyes: it is chasing you.
  for (const float side : {-1.0f, 1.0f}) {
    const Vec2 eye{128 + side * 28, 104};
    c.Glow(eye, 26, Hex(0xFFE45C, 0.5f), 2);
    c.Fill(Rotate(Ellipse(eye, {13, 5.5f}), eye, -side * 0.3f), Hex(0xFFF3A0));
    c.Fill(Rotate(RoundedBox(eye + Vec2{0, -10}, {16, 3}, 2), eye, -side * 0.38f), Hex(0x17161F));
  }
  return c;
}

Canvas Platform() {
  Canvas c(256, 64);
  // Spans x 6 to 250 and y 12 to 56, which with the 2.5 pixel edge still leaves a clear border.
  const Shape slab = RoundedBox({128, 34}, {122, 22}, 8);
  c.Fill(Grow(slab, 2.5f), Hex(0x1A1D24));
  c.Fill(slab, [](Vec2 p) {
    // Dividing x by 18 and y by 9 makes the grain twice as long as it is high.
    const float grain = Fractal({p.x / 18, p.y / 9}, 0, 5, 3);
    return Mix(Mix(Hex(0x7A8394), Hex(0x3B414D), (p.y - 14) / 40), Hex(0x2A2E36), (grain - 0.4f) * 0.5f);
  });
  c.Fill(Intersect(slab, RoundedBox({128, 15}, {122, 6}, 4)), Hex(0xA7B0C0));
  for (const float x : {40.0f, 216.0f}) {
    // The straps are one pixel taller than the slab at each end; Atop lets them cover the edge
    // line without growing the silhouette.
    c.Fill(RoundedBox({x, 34}, {6, 23}, 2), Hex(0x2C3038), Blend::Atop);
    for (const float y : {22.0f, 46.0f}) c.Fill(Circle({x, y}, 1.8f), Hex(0x9AA3B3));
  }
  for (const float x : {98.0f, 158.0f}) {
    c.Glow({x, 38}, 16, Hex(0xFFE45C, 0.5f), 2, Blend::Atop);
    c.Fill(Circle({x, 38}, 4), Hex(0xFFE45C));
  }
  return c;
}

// --- the lighthouse ---------------------------------------------------------------------------

Canvas Lighthouse(bool lit) {
  Canvas c(256, 512);
  const Shape rocks = Union(Union(Ellipse({128, 490}, {100, 15}), Ellipse({78, 484}, {40, 14})),
                            Ellipse({178, 486}, {44, 13}));
  // Tower, lantern and roof do not depend on `lit`, so the two sprites line up when one replaces
  // the other.
  const Shape tower = Polygon({{72, 486}, {184, 486}, {164, 180}, {92, 180}});
  const Shape gallery = RoundedBox({128, 174}, {50, 6}, 2);
  const Shape lantern = RoundedBox({128, 140}, {22, 20}, 3);
  const Shape roof = Union(Polygon({{98, 122}, {158, 122}, {128, 90}}), Circle({128, 88}, 5));
  const Shape railing = RoundedBox({128, 158}, {47, 1.6f}, 1);

  // The light goes down before the outline and the tower, so the building stands in front of its
  // own beams.
  if (lit) {
    c.Glow({128, 140}, 124, Hex(0xFFE9A0, 0.55f), 2);
    for (const float side : {-1.0f, 1.0f}) {
      const float edge = 128 + side * 124;
      // Each beam is 16 pixels high at the lamp and 88 at its far end, 4 pixels inside the canvas,
      // where it has faded to a twentieth.
      c.Fill(Polygon({{128, 132}, {edge, 96}, {edge, 184}, {128, 148}}),
             Linear({128, 140}, Hex(0xFFF3B8, 0.75f), {edge, 140}, Hex(0xFFF3B8, 0.05f)), Blend::Add, 6);
    }
  }
  c.Fill(Grow(Union(Union(Union(rocks, tower), Union(gallery, lantern)), Union(roof, railing)), 2.5f),
         kOutline);
  c.Fill(rocks, Vertical({{470, Hex(0x6F6963)}, {505, Hex(0x35312E)}}));
  c.Fill(Rim(rocks, {0, 4}), Hex(0xA49C90, 0.7f), Blend::Atop);
  c.Fill(tower, Hex(0xF3EEE4));
  // Bands 45 high start every 90 pixels, and the intersection cuts them to the tower's sloping
  // sides.
  for (const float y : {210.0f, 300.0f, 390.0f})
    c.Fill(Intersect(tower, Between(Flat(y), Flat(y + 45), 0, 256)), Hex(0xC8402F));
  // Round, lit from the left.
  c.Fill(tower, Linear({72, 0}, Hex(0xFFFFFF, 0.1f), {184, 0}, Hex(0x1B1626, 0.4f)), Blend::Atop);
  c.Fill(RoundedBox({128, 470}, {11, 16}, 8), Hex(0x4A3426));
  for (const float y : {280.0f, 372.0f})
    c.Fill(RoundedBox({128, y}, {5, 8}, 4), lit ? Hex(0xFFD98A) : Hex(0x22304A));
  c.Fill(gallery, Hex(0x2B2F3A));
  for (int i = 0; i <= 8; ++i)
    c.Fill(RoundedBox({84 + 11 * static_cast<float>(i), 163}, {1.2f, 5}, 0.5f), Hex(0x2B2F3A));
  c.Fill(railing, Hex(0x2B2F3A));
  if (lit) {
    c.Fill(lantern, Radial({128, 140}, 26, Hex(0xFFFFF0), Hex(0xFFD86A)));
  } else {
    c.Fill(lantern, Linear({106, 120}, Hex(0x33465E), {150, 160}, Hex(0x141C28)));
    c.Fill(Intersect(lantern, Capsule({112, 154}, 2, {124, 124}, 2)), Hex(0x7E98B8, 0.5f));
  }
  // The bars come after the lamp's glass so that they cross it.
  for (const float x : {118.0f, 138.0f}) c.Fill(RoundedBox({x, 140}, {1.4f, 20}, 0.5f), Hex(0x2B2F3A));
  c.Fill(roof, Linear({100, 90}, Hex(0xD85040), {156, 122}, Hex(0x7E2620)));
  // Comes last so that the light spills over the bars, roof and gallery already drawn.
  if (lit) c.Glow({128, 140}, 34, Hex(0xFFFFFF, 0.5f), 2);
  return c;
}

// --- parallax layers, 1024 x 512, tiling horizontally -----------------------------------------

Canvas Layer() { return Canvas(static_cast<int>(kLayerWidth), static_cast<int>(kLayerHeight), true); }

// Grass blades fanning from a root, bent by `lean`.
void Tuft(Canvas& c, Vec2 root, float height, float lean, Color color, Rng& rng) {
  // Takes ten numbers from the caller's generator, two for each blade, so changing the number of
  // blades moves whatever the caller places afterwards.
  for (int i = 0; i < 5; ++i) {
    // Offsets run from -10 to 10 at the tips but just 0.3 of that at the root, which makes the
    // fan. Each blade reaches 60 to 100% of `height`.
    const float spread = (static_cast<float>(i) - 2) * 5;
    const Vec2 tip = root + Vec2{spread + lean + rng.Range(-3, 3), -height * rng.Range(0.6f, 1.0f)};
    c.Fill(Capsule(root + Vec2{spread * 0.3f, 0}, 2.2f, tip, 0.5f), color);
  }
}

Canvas ShoreFar() {
  Canvas c = Layer();
  c.Flood(Vertical({{0, Hex(0x7CC4E8)}, {200, Hex(0xCBEAF2)}, {318, Hex(0xFBE7C9)}}));
  c.Glow({740, 170}, 260, Hex(0xFFF1CF, 0.3f), 2.5f);
  c.Fill(Circle({740, 170}, 30), Hex(0xFFF9EA), Blend::Over, 2);
  Rng rng(3);
  for (int i = 0; i < 6; ++i) {
    // Each cloud starts in its own sixth of the width, about 171 pixels, with up to 100 of jitter,
    // so the sky has no large gap. Braces evaluate left to right, which fixes the order of the two
    // draws.
    const Vec2 m{static_cast<float>(i) * kLayerWidth / 6 + rng.Range(0, 100), rng.Range(70, 200)};
    const float w = rng.Range(60, 110);
    Shape cloud = Ellipse(m, {w, w * 0.22f});
    cloud = Union(std::move(cloud), Ellipse(m + Vec2{-w * 0.3f, -w * 0.14f}, {w * 0.45f, w * 0.25f}));
    cloud = Union(std::move(cloud), Ellipse(m + Vec2{w * 0.25f, -w * 0.18f}, {w * 0.4f, w * 0.3f}));
    c.Fill(cloud, Vertical({{m.y - w * 0.4f, Hex(0xFFFFFF, 0.9f)}, {m.y + w * 0.2f, Hex(0xE6F2F6, 0.8f)}}),
           Blend::Over, 8);
  }
  // The hills reach down to 330, and the sea filled next from 318 gives them a straight waterline.
  c.Fill(Between(Ridge(300, 26, 4, 71), Flat(330), 0, kLayerWidth),
         Vertical({{270, Hex(0xA9C9C6)}, {330, Hex(0x8FB5B4)}}));
  c.Fill(Between(Flat(318), Flat(520), 0, kLayerWidth),
         Vertical({{318, Hex(0x74C9C2)}, {512, Hex(0x21808B)}}));
  c.Fill(Between(Flat(316), Flat(320), 0, kLayerWidth), Hex(0xFFFFFF, 0.5f), Blend::Over, 3);
  for (int k = 0; k < 5; ++k) {
    // The bases are 345, 353, 377, 417 and 473: the gaps grow downwards, so the waves seem to come
    // nearer.
    const float base = 345 + static_cast<float>(k * k) * 8.0f;
    auto wave = [base, k](float x) {
      // 6 + 3k is a whole number of waves across the layer, which keeps each line joined at the
      // seam.
      return base +
             2 * std::sin(x / kLayerWidth * kTwoPi * static_cast<float>(6 + k * 3) + static_cast<float>(k));
    };
    c.Fill(Between(
               wave, [wave](float x) { return wave(x) + 1.5f; }, 0, kLayerWidth),
           Hex(0x1F7A84, 0.18f), Blend::Over, 1.5f);
  }
  // Glitter on the water under the sun.
  for (int i = 0; i < 70; ++i) {
    const float y = rng.Range(324, 430);
    // The glitter widens with distance below the horizon, from about 22 pixels either side of the
    // sun at y = 324 to 117 at y = 430, and the streaks lengthen likewise.
    const float spread = (y - 300) * 0.9f;
    const float x = 740 + rng.Range(-spread, spread);
    const float len = rng.Range(3, 9) * (y - 300) / 60;
    c.Fill(Capsule({x - len, y}, 1, {x + len, y}, 1), Hex(0xFFFBEA, rng.Range(0.3f, 0.8f)));
  }
  return c;
}

Canvas ShoreNear() {
  Canvas c = Layer();
  const Curve back = Ridge(370, 50, 3, 11);
  // The front dune is filled after the back one and its grass, hiding them where they overlap.
  const Curve front = Ridge(450, 30, 2, 23);
  c.Fill(Between(back, Flat(520), 0, kLayerWidth), Vertical({{320, Hex(0xF2D7A3)}, {512, Hex(0xDDB678)}}));
  c.Fill(Between(
             back, [&](float x) { return back(x) + 7; }, 0, kLayerWidth),
         Hex(0xFFF3D6, 0.7f), Blend::Atop, 3);
  Rng rng(5);
  for (int i = 0; i < 9; ++i) {
    const float x = static_cast<float>(i) * kLayerWidth / 9 + rng.Range(0, 60);
    // Drawn one at a time: as two arguments of one call their order would be the compiler's.
    const float lean = rng.Range(4, 12);
    const float height = rng.Range(28, 44);
    // The root is 5 pixels below the crest, so the blades grow out of the sand even where it
    // slopes.
    Tuft(c, {x, back(x) + 5}, height, lean, i % 2 ? Hex(0x7FA35A) : Hex(0x5E8443), rng);
  }
  c.Fill(Between(front, Flat(520), 0, kLayerWidth), Vertical({{420, Hex(0xE8C487)}, {512, Hex(0xC4985E)}}));
  c.Fill(Between(
             front, [&](float x) { return front(x) + 5; }, 0, kLayerWidth),
         Hex(0xFFEBC0, 0.6f), Blend::Atop, 3);
  for (int k = 0; k < 4; ++k) {
    auto ripple = [&front, k](float x) {
      // The ripples keep the front dune's shape, 18, 30, 42 and 54 pixels below its crest, with
      // twelve whole waves of their own.
      return front(x) + 18 + static_cast<float>(k) * 12 + 2 * std::sin(x / kLayerWidth * kTwoPi * 12);
    };
    c.Fill(Between(
               ripple, [ripple](float x) { return ripple(x) + 1.5f; }, 0, kLayerWidth),
           Hex(0xB88C55, 0.35f), Blend::Atop, 1.5f);
  }
  for (int i = 0; i < 3; ++i) {
    // The rocks start 340 pixels apart with 30 of jitter either way, so they cannot land on each
    // other.
    const float x = 140 + static_cast<float>(i) * 340 + rng.Range(-30, 30);
    const float y = front(x) + 6;
    const float w = rng.Range(26, 40);
    const Shape rock =
        Union(Ellipse({x, y}, {w, w * 0.55f}), Ellipse({x + w * 0.7f, y + 4}, {w * 0.6f, w * 0.4f}));
    c.Fill(Grow(rock, 2), Hex(0x4A3F35));
    c.Fill(rock, Vertical({{y - w * 0.5f, Hex(0x9A8C7C)}, {y + w * 0.5f, Hex(0x5E5246)}}));
    c.Fill(Rim(rock, {3, 4}), Hex(0xD8CCBA, 0.6f), Blend::Atop, 2);
  }
  return c;
}

// Rock spikes hanging from `ceiling` (down > 0) or rising from `floor` (down < 0).
Shape Spikes(const Curve& edge, float down, int count, uint32_t seed) {
  // Its own generator keeps the spikes independent of the random draws in the drawing that asks
  // for them.
  Rng rng(seed);
  // Holds no shape until the first spike exists. The result is taken out unchecked at the end, so
  // `count` must be at least 1.
  std::optional<Shape> all;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i) * kLayerWidth / static_cast<float>(count) + rng.Range(0, 60);
    const float half = rng.Range(10, 26);
    // `down` sets both direction and size: at -0.6 a drawn length of 100 becomes 60 upwards. The
    // spike's base is set 8 * down behind the edge, inside the rock, so no gap opens where the
    // edge slopes.
    const float len = rng.Range(50, 140) * down;
    const float y = edge(x);
    Shape spike = Polygon({{x - half, y - 8 * down},
                           {x + half, y - 8 * down},
                           {x + half * 0.3f, y + len * 0.6f},
                           {x + 1, y + len},
                           {x - half * 0.35f, y + len * 0.55f}});
    all = all ? Union(std::move(*all), std::move(spike)) : std::move(spike);
  }
  return std::move(*all);
}

Canvas CavesFar() {
  Canvas c = Layer();
  // Deep and dark, so the keeper and the hazards in front of it stand out.
  c.Flood(Vertical({{0, Hex(0x070C22)}, {260, Hex(0x121A40)}, {512, Hex(0x1E153E)}}));
  for (const float x : {180.0f, 520.0f, 850.0f})
    c.Fill(Polygon({{x - 20, -10}, {x + 30, -10}, {x + 150, 520}, {x + 40, 520}}),
           Linear({0, 0}, Hex(0x6FA8FF, 0.1f), {0, 420}, Hex(0x6FA8FF, 0)), Blend::Add, 14);
  c.Fill(Between(Flat(-4), Ridge(70, 40, 6, 31), 0, kLayerWidth), Hex(0x111838));
  c.Fill(Spikes(Ridge(70, 40, 6, 31), 1, 11, 41), Hex(0x111838));
  const Curve floor = Ridge(400, 60, 5, 37);
  c.Fill(Between(floor, Flat(520), 0, kLayerWidth), Vertical({{340, Hex(0x1A2250)}, {512, Hex(0x121838)}}));
  c.Fill(Between(Ridge(390, 40, 3, 43), Flat(520), 0, kLayerWidth), Hex(0x4A3A90, 0.25f), Blend::Over, 30);
  Rng rng(47);
  for (int i = 0; i < 5; ++i) {
    const float x = static_cast<float>(i) * kLayerWidth / 5 + rng.Range(20, 160);
    const Vec2 root{x, floor(x) + 6};
    const Color tint = i % 2 ? Hex(0x9F7BFF) : Hex(0x5FD6FF);
    c.Glow(root + Vec2{0, -16}, 60, WithAlpha(tint, 0.35f), 2);
    for (int k = -1; k <= 1; ++k) {
      const float a = static_cast<float>(k) * 0.45f;
      const float h = k == 0 ? 34.0f : 22.0f;
      const Vec2 tip = root + Vec2{std::sin(a), -std::cos(a)} * h;
      const Vec2 side = Vec2{std::cos(a), std::sin(a)} * 5;
      c.Fill(Polygon({root - side, root + (tip - root) * 0.7f - side, tip, root + (tip - root) * 0.7f + side,
                      root + side}),
             Linear(root, tint, tip, Hex(0xFFFFFF)));
    }
  }
  return c;
}

Canvas CavesNear() {
  Canvas c = Layer();
  const Curve ceiling = Ridge(36, 26, 5, 53);
  const Curve floor = Ridge(474, 26, 4, 59);
  // Ceiling and spikes are joined before filling, so the lit rim follows their common edge and
  // draws no line where a spike begins.
  const Shape top = Union(Between(Flat(-4), ceiling, 0, kLayerWidth), Spikes(ceiling, 1, 7, 61));
  const Shape bottom = Union(Between(floor, Flat(520), 0, kLayerWidth), Spikes(floor, -0.6f, 6, 67));
  c.Fill(top, Vertical({{0, Hex(0x0B1026)}, {180, Hex(0x1A2346)}}));
  c.Fill(Rim(top, {0, -5}), Hex(0x5A7CC0, 0.8f), Blend::Atop, 2);
  c.Fill(bottom, Vertical({{380, Hex(0x1C2650)}, {512, Hex(0x0B1026)}}));
  c.Fill(Rim(bottom, {0, 5}), Hex(0x6A8AD0, 0.85f), Blend::Atop, 2);
  // Wet glints on the rock.
  Rng rng(71);
  for (int i = 0; i < 18; ++i) {
    const float x = rng.Range(0, kLayerWidth);
    const bool up = i % 2 == 0;
    // Even glints lie on the floor and odd ones on the ceiling, at least 4 pixels into the rock.
    // One branch runs, so each glint uses one draw for its height.
    const float y = up ? floor(x) + rng.Range(4, 20) : ceiling(x) - rng.Range(4, 16);
    c.Fill(Capsule({x - 5, y}, 1.1f, {x + 5, y - 1}, 0.6f), Hex(0xCFE6FF, 0.55f), Blend::Atop, 1.5f);
  }
  return c;
}

// The colours of one kind of rock face (see RockEdge).
struct RockPalette {
  Color fill;        // the shapes' own fill colour, which the strip's last rows melt into
  Color dark, pale;  // the stone's grain and strata run between these
  Color lit;         // the light near the lip
  Color crack, pebble, pebbleShade;
  Color lip, lipLine;  // the bright broken rim and the dark line under it
};

// A rock face laid along a shape's edges: a lit lip where the rock meets the air, then layered
// stone with cracks and pebbles that darkens inwards into the shape's own fill colour, so the
// strip melts into the rock behind it. Tiles side by side.
Canvas RockEdge(const RockPalette& p) {
  constexpr float kW = 256, kH = 128;
  Canvas c(static_cast<int>(kW), static_cast<int>(kH), true);
  c.Flood([&p](Vec2 at) {
    const float grain = Fractal({at.x / kW * 8, at.y / kW * 8}, 8, 211, 4);
    const float strata = Fractal({at.x / kW * 3, at.y / kW * 14}, 3, 223, 2);
    const Color stone = Mix(p.dark, p.pale, 0.55f * grain + 0.45f * strata);
    // Lit near the lip, then into the fill colour by the last rows.
    const Color lit = Mix(stone, p.lit, 0.5f * (1 - SmoothStep(0, 40, at.y)));
    return Mix(lit, p.fill, SmoothStep(56, kH - 4, at.y));
  });
  Rng rng(229);
  for (int i = 0; i < 7; ++i) {
    const float x = rng.Range(0, kW), y = rng.Range(14, 60);
    const float len = rng.Range(10, 26), tilt = rng.Range(-0.5f, 0.5f);
    c.Fill(Capsule({x, y}, 1.6f, {x + len, y + len * tilt}, 0.6f), p.crack, Blend::Atop, 1.5f);
  }
  for (int i = 0; i < 12; ++i) {
    const Vec2 at{rng.Range(0, kW), rng.Range(12, 70)};
    const float r = rng.Range(2.5f, 6);
    c.Fill(Ellipse(at, {r * 1.4f, r}), p.pebble, Blend::Atop, 1.5f);
    c.Fill(Ellipse(at + Vec2{0, r * 0.5f}, {r * 1.4f, r * 0.5f}), p.pebbleShade, Blend::Atop, 1.5f);
  }
  // The lip: a bright rim with a dark line under it, uneven like broken stone.
  const Curve lip = [](float x) {
    return 7 + 2 * std::sin(x / kW * kTwoPi * 3) + 1.2f * std::sin(x / kW * kTwoPi * 7 + 1);
  };
  c.Fill(Between(Flat(-4), lip, 0, kW), p.lip, Blend::Atop);
  c.Fill(Between(
             lip, [lip](float x) { return lip(x) + 3; }, 0, kW),
         p.lipLine, Blend::Atop);
  return c;
}

// The sea caves' walls: violet stone, a wet lip; the walls' fill is 0x423B4F.
Canvas CaveRockEdge() {
  return RockEdge({Hex(0x423B4F), Hex(0x2F2A3A), Hex(0x6A5F84), Hex(0x7C71A0), Hex(0x1E1A26, 0.8f),
                   Hex(0x8C82AE, 0.55f), Hex(0x231E2C, 0.5f), Hex(0xB8B0DA), Hex(0x241F2E, 0.85f)});
}

// The storm's cliffs: cold slate, lighter than the night behind them so they read against it, with
// a rain-wet lip catching the lightning; the cliffs' fill is 0x6A7280.
Canvas StormRockEdge() {
  return RockEdge({Hex(0x6A7280), Hex(0x4C5360), Hex(0x9AA4B4), Hex(0xB0BAC8), Hex(0x262A32, 0.8f),
                   Hex(0xC4CCD8, 0.5f), Hex(0x363B46, 0.5f), Hex(0xC2CAD6), Hex(0x22262E, 0.85f)});
}

// The dark inside the cave mouth, seen from the bright shore: a soft pool of shadow that fades out
// before the picture's edges.
Canvas CaveMouthShadow() {
  // Drawn large: stretched over a wide opening, a small picture would show its pixels as steps.
  Canvas c(1024, 512);
  c.Fill(Ellipse({512, 256}, {384, 160}), Hex(0x0A0D1E, 0.92f), Blend::Over, 192);
  return c;
}

Canvas StormFar() {
  Canvas c = Layer();
  // A night storm: dark enough that the keeper, the storm cloud and the cliffs stand out from it.
  c.Flood(Vertical({{0, Hex(0x0A0B12)}, {240, Hex(0x131421)}, {336, Hex(0x1A1829)}}));
  Rng rng(83);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 7; ++i) {
      const Vec2 m{static_cast<float>(i) * kLayerWidth / 7 + rng.Range(0, 90),
                   40 + static_cast<float>(row) * 75 + rng.Range(-15, 15)};
      const Vec2 r{rng.Range(110, 170), rng.Range(34, 55)};
      c.Fill(Ellipse(m, r), Mix(Hex(0x08090F, 0.85f), Hex(0x1A1828, 0.8f), static_cast<float>(row) / 2),
             Blend::Over, 22);
      c.Fill(Ellipse(m + Vec2{0, -r.y * 0.4f}, r * 0.6f), Hex(0x8A80A8, 0.06f), Blend::Over, 22);
    }
  // Distant lightning: a zigzag from the clouds to the sea.
  for (const auto& [x0, y0, strength] : {std::tuple{300.0f, 150.0f, 1.0f}, {820.0f, 190.0f, 0.55f}}) {
    Rng bolt(static_cast<uint32_t>(x0));
    c.Glow({x0 + 20, 250}, 120, Hex(0xFFE45C, 0.12f * strength), 2);
    Vec2 p{x0, y0};
    while (p.y < 330) {
      const Vec2 q = p + Vec2{bolt.Range(-18, 26), bolt.Range(18, 34)};
      c.Fill(Capsule(p, 2.2f, q, 2.0f), Hex(0xFFF6C0, 0.6f * strength));
      p = q;
    }
  }
  c.Fill(Between(Ridge(326, 12, 6, 89), Flat(340), 0, kLayerWidth), Hex(0x14161F));
  c.Fill(Between(Flat(334), Flat(520), 0, kLayerWidth),
         Vertical({{334, Hex(0x12141F)}, {512, Hex(0x0A0B12)}}));
  for (int i = 0; i < 40; ++i) {
    const float y = rng.Range(345, 500);
    const float w = rng.Range(4, 12) * (y - 320) / 60;
    c.Fill(Ellipse({rng.Range(0, kLayerWidth), y}, {w, 1.4f}), Hex(0xC9CED8, 0.18f));
  }
  for (int i = 0; i < 160; ++i) {
    const Vec2 p{rng.Range(0, kLayerWidth), rng.Range(-20, 500)};
    c.Fill(Capsule(p, 0.8f, p + Vec2{-10, 38}, 0.8f), Hex(0xB8BED0, 0.06f));
  }
  return c;
}

Canvas StormNear() {
  Canvas c = Layer();
  const Curve cliff = Ridge(330, 170, 3, 97, 5);
  const Shape rock = Between(cliff, Flat(520), 0, kLayerWidth);
  // Dark shapes far off, well behind the lit cliffs the keeper flies over.
  c.Fill(rock, Vertical({{260, Hex(0x1A1E27)}, {512, Hex(0x0B0D11)}}));
  for (int k = 0; k < 6; ++k) {
    auto stratum = [&cliff, k](float x) {
      return cliff(x) * 0.3f + 330 + static_cast<float>(k) * 32 + 4 * std::sin(x / 90);
    };
    c.Fill(Between(
               stratum, [stratum](float x) { return stratum(x) + 2.5f; }, 0, kLayerWidth),
           Hex(0x14171E, 0.35f), Blend::Atop, 2);
  }
  c.Fill(Rim(rock, {0, 6}), Hex(0x3C4352, 0.8f), Blend::Atop, 2);
  Rng rng(101);
  for (int i = 0; i < 10; ++i) {
    const float x = static_cast<float>(i) * kLayerWidth / 10 + rng.Range(0, 70);
    const float lean = rng.Range(14, 22);
    const float height = rng.Range(18, 30);
    Tuft(c, {x, cliff(x) + 5}, height, lean, i % 2 ? Hex(0x2E3426) : Hex(0x262B20), rng);
  }
  return c;
}

// --- the window icon --------------------------------------------------------------------------

Canvas Icon(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size) / 256;
  const Frame icon{{0, 0}, s};
  // At least a clear pixel round the badge, or the desktop's smallest sizes cut its edge off.
  const float half = std::min(icon.L(122), static_cast<float>(size) / 2 - 1);
  c.Fill(RoundedBox(icon.P(128, 128), {half, half}, icon.L(46)),
         Vertical({{0, Hex(0x1F3B6B)}, {icon.L(256), Hex(0x2A9D9A)}}));
  c.Glow(icon.P(196, 60), icon.L(90), Hex(0xFFE9A0, 0.35f), 2, Blend::Atop);
  // The flame under the keeper's nozzle, kept inside the badge. The small icon shows the keeper
  // larger, so his face and cap still read at 64 pixels.
  const bool small = size <= 64;
  const float k = (small ? 1.75f : 1.45f) * s;
  const Frame keeper{icon.P(128, small ? 112 : 106) - Vec2{64, 64} * k, k};
  DrawFlame(c, {keeper.P(64, 118) - Vec2{32, 6} * s, s}, Blend::Atop);
  DrawKeeper(c, keeper, Engines::Single);
  return c;
}

using Drawing = Canvas (*)();

// Holds a plain function pointer so the table can be constexpr. A drawing that needs an argument
// is wrapped in a lambda without captures, which converts to one.
struct Entry {
  const char* file;
  Drawing draw;
};

constexpr Entry kSprites[] = {
    {"keeper_single01.png", [] { return Keeper(Engines::Single); }},
    {"keeper_double01.png", [] { return Keeper(Engines::Double); }},
    {"keeper_body.png", [] { return Keeper(Engines::None); }},
    {"engine_housing.png", EngineHousing},
    {"flame.png", Flame},
    {"spark_lit.png", SparkLit},
    {"spark_pop.png", SparkPop},
    {"splash.png", Splash},
    {"clang.png", Clang},
    {"checkpoint_lowered.png", [] { return Checkpoint(false); }},
    {"checkpoint_raised.png", [] { return Checkpoint(true); }},
    {"water_surface.png", WaterSurface},
    {"stalactite.png", Stalactite},
    {"blade.png", Blade},
    {"storm_cloud.png", StormCloud},
    {"platform.png", Platform},
    {"lighthouse_dark.png", [] { return Lighthouse(false); }},
    {"lighthouse_lit.png", [] { return Lighthouse(true); }},
    {"bg_shore_far.png", ShoreFar},
    {"bg_shore_near.png", ShoreNear},
    {"bg_caves_far.png", CavesFar},
    {"bg_caves_near.png", CavesNear},
    {"cave_rock_edge.png", CaveRockEdge},
    {"storm_rock_edge.png", StormRockEdge},
    {"cave_mouth_shadow.png", CaveMouthShadow},
    {"bg_storm_far.png", StormFar},
    {"bg_storm_near.png", StormNear},
    // The desktop's icon sizes (hicolor); the window uses the 256 one.
    {"icon_16.png", [] { return Icon(16); }},
    {"icon_32.png", [] { return Icon(32); }},
    {"icon_48.png", [] { return Icon(48); }},
    {"icon_64.png", [] { return Icon(64); }},
    {"icon_128.png", [] { return Icon(128); }},
    {"icon_256.png", [] { return Icon(256); }},
    {"icon_512.png", [] { return Icon(512); }},
};

}  // namespace

// Gives the names in table order, which is not alphabetical; callers that compare lists have to
// sort.
std::vector<std::string> SpriteFiles() {
  std::vector<std::string> files;
  for (const Entry& e : kSprites) files.emplace_back(e.file);
  return files;
}

// The name must match exactly, including case and extension, and an unknown one gives nullopt.
// Nothing is cached, so each call draws the picture again.
std::optional<Sprite> DrawSprite(std::string_view file) {
  for (const Entry& e : kSprites) {
    if (file != e.file) continue;
    const Canvas c = e.draw();
    // The name comes from the table's static string rather than the caller's view.
    return Sprite{e.file, c.Width(), c.Height(), c.WrapsX(), c.ToRgba8()};
  }
  return std::nullopt;
}

}  // namespace art
