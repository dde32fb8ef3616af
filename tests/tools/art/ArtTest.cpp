// The painter's coverage and wrapping, and the drawn sprites: the sizes the level is built for,
// something to see, clear borders or seamless tiling, and committed files that are what the tool
// draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tools/art/Art.h"
#include "tools/art/Canvas.h"

namespace {

using art::Vec2;

// Adds up the alpha bytes, every fourth byte from index 3, scaled to 0..1, so a half-covered edge
// pixel counts as half. For an opaque fill the sum is the shape's area in pixels. A translucent
// fill would read low.
double CoveredArea(const art::Canvas& c) {
  const std::vector<uint8_t> px = c.ToRgba8();
  double sum = 0;
  for (size_t i = 3; i < px.size(); i += 4) sum += px[i] / 255.0;
  return sum;
}

TEST(ArtCanvasTest, AntialiasedShapesCoverTheirExactArea) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    const char* name;
    art::Shape shape;
    double area;
  };
  // Each area is worked out by hand from the shape's numbers. The rounded box has half sizes 30
  // and 20, so 60 x 40 = 2400, less what four corners of radius 8 lose, (4 - pi) * 64, or about
  // 55. The shrunk union keeps the radius 30 circle less 5, so 25 squared is 625.
  const Case cases[] = {
      {"circle", art::Circle({50.3f, 49.7f}, 20.5f), pi * 20.5 * 20.5},
      {"sharp box", art::RoundedBox({50, 50}, {30.25f, 10.5f}, 0), 60.5 * 21},
      {"rounded box", art::RoundedBox({50, 50}, {30, 20}, 8), 60.0 * 40 - (4 - pi) * 64},
      {"capsule", art::Capsule({20, 30}, 6, {70, 60}, 6), pi * 36 + 12 * std::hypot(50.0, 30.0)},
      {"triangle", art::Polygon({{10, 90}, {90, 90}, {50, 10.5f}}), 0.5 * 80 * 79.5},
      {"band", art::Between([](float) { return 20.25f; }, [](float) { return 70.75f; }, 0, 100), 100 * 50.5},
      {"ring", art::Subtract(art::Circle({50, 50}, 30), art::Circle({50, 50}, 20)), pi * (900 - 400)},
      // Inside both parts a union is as deep as the deeper one, or shrinking it loses the bigger part.
      {"shrunk union", art::Grow(art::Union(art::Circle({50, 50}, 10), art::Circle({50, 50}, 30)), -5),
       pi * 625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    art::Canvas canvas(100, 100);
    canvas.Fill(c.shape, art::Hex(0xFFFFFF));
    // Half a percent plus one pixel of slack: the circle of about 1320 pixels may be off by 7.6.
    EXPECT_NEAR(CoveredArea(canvas), c.area, c.area * 0.005 + 1);
  }
}

TEST(ArtCanvasTest, AShapePastTheEdgeOfAWrappingCanvasComesBackAtTheOtherSide) {
  art::Canvas wrapping(64, 32, true), plain(64, 32);
  for (art::Canvas* c : {&wrapping, &plain}) c->Fill(art::Circle({60, 16}, 10), art::Hex(0xFFFFFF));
  EXPECT_NEAR(CoveredArea(wrapping), std::numbers::pi * 100, 2);
  // The edge at x 64 cuts the circle 4 pixels from its centre and takes about 79 of its 314
  // pixels. That leaves 235, just under the limit of 235.6, so moving the circle means working
  // this factor out again.
  EXPECT_LT(CoveredArea(plain), std::numbers::pi * 100 * 0.75);
  // The part past the right edge lands on the left.
  EXPECT_GT(wrapping.ToRgba8()[(16 * 64 + 2) * 4 + 3], 250);
}

TEST(ArtCanvasTest, AtopShadesOnlyWhatIsThereAndEraseCutsItAway) {
  art::Canvas c(100, 100);
  c.Fill(art::RoundedBox({50, 50}, {20, 20}, 0), art::Hex(0xFF0000));
  c.Fill(art::Circle({50, 50}, 45), art::Hex(0x0000FF), art::Blend::Atop);
  // The box is 40 x 40 = 1600. The larger circle covers it whole, so any alpha painted outside the
  // box would raise the sum.
  EXPECT_NEAR(CoveredArea(c), 1600, 2) << "atop adds no alpha";
  const std::vector<uint8_t> px = c.ToRgba8();
  const size_t centre = (50 * 100 + 50) * 4;
  EXPECT_EQ(px[centre + 0], 0);
  EXPECT_EQ(px[centre + 2], 255);
  // This box spans x 30 to 50 over the full height, exactly the left half of the square.
  c.Fill(art::RoundedBox({40, 50}, {10, 20}, 0), art::Hex(0x000000), art::Blend::Erase);
  EXPECT_NEAR(CoveredArea(c), 800, 2);
}

// The sizes the level and the engine are built for.
const std::map<std::string, std::pair<int, int>> kSizes = {
    {"keeper_single01.png", {128, 128}},
    {"keeper_double01.png", {128, 128}},
    {"keeper_body.png", {128, 128}},
    {"engine_housing.png", {64, 64}},
    {"flame.png", {64, 128}},
    {"spark_lit.png", {128, 128}},
    {"spark_pop.png", {128, 128}},
    {"splash.png", {128, 128}},
    {"cave_rock_edge.png", {256, 128}},
    {"storm_rock_edge.png", {256, 128}},
    {"cave_mouth_shadow.png", {1024, 512}},
    {"clang.png", {128, 128}},
    {"checkpoint_lowered.png", {128, 256}},
    {"checkpoint_raised.png", {128, 256}},
    {"water_surface.png", {256, 128}},
    {"stalactite.png", {128, 256}},
    {"blade.png", {256, 256}},
    {"storm_cloud.png", {256, 192}},
    {"platform.png", {256, 64}},
    {"lighthouse_dark.png", {256, 512}},
    {"lighthouse_lit.png", {256, 512}},
    {"bg_shore_far.png", {1024, 512}},
    {"bg_shore_near.png", {1024, 512}},
    {"bg_caves_far.png", {1024, 512}},
    {"bg_caves_near.png", {1024, 512}},
    {"bg_storm_far.png", {1024, 512}},
    {"bg_storm_near.png", {1024, 512}},
    {"icon_16.png", {16, 16}},
    {"icon_32.png", {32, 32}},
    {"icon_48.png", {48, 48}},
    {"icon_64.png", {64, 64}},
    {"icon_128.png", {128, 128}},
    {"icon_256.png", {256, 256}},
    {"icon_512.png", {512, 512}},
};

TEST(ArtTest, EverySpriteIsDrawnAndNoOther) {
  std::vector<std::string> expected;
  for (const auto& [file, size] : kSizes) expected.push_back(file);
  // Only this list needs sorting, as the map already yields its keys in order. Comparing whole
  // lists also catches a file listed twice.
  std::vector<std::string> files = art::SpriteFiles();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, expected);
  EXPECT_FALSE(art::DrawSprite("no_such_sprite.png").has_value());
}

// The parameter is a sprite's file name. The sprite is drawn again for each test, so no test sees
// another's pixels.
class SpriteTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    auto drawn = art::DrawSprite(GetParam());
    ASSERT_TRUE(drawn.has_value());
    sprite = std::move(*drawn);
    // Alpha and ColumnStep index the bytes without bounds checks and rely on four packed bytes per
    // pixel. A fatal failure here makes GoogleTest skip the test body.
    ASSERT_EQ(sprite.rgba.size(), static_cast<size_t>(sprite.width * sprite.height * 4));
  }
  [[nodiscard]] int Alpha(int x, int y) const {
    return sprite.rgba[static_cast<size_t>(y * sprite.width + x) * 4 + 3];
  }
  // Mean difference, over every row, between columns a and b (all four channels).
  [[nodiscard]] double ColumnStep(int a, int b) const {
    double sum = 0;
    for (int y = 0; y < sprite.height; ++y)
      for (int ch = 0; ch < 4; ++ch)
        sum += std::abs(sprite.rgba[static_cast<size_t>(y * sprite.width + a) * 4 + static_cast<size_t>(ch)] -
                        sprite.rgba[static_cast<size_t>(y * sprite.width + b) * 4 + static_cast<size_t>(ch)]);
    // Divides by the rows alone, so the four channels add up and the largest possible step is 4 *
    // 255 = 1020.
    return sum / sprite.height;
  }
  art::Sprite sprite;
};

TEST_P(SpriteTest, HasItsSizeAndSomethingToSee) {
  // A sprite missing from kSizes makes at() throw, which fails the test.
  const auto& [w, h] = kSizes.at(GetParam());
  EXPECT_EQ(sprite.width, w);
  EXPECT_EQ(sprite.height, h);
  int visible = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) visible += Alpha(x, y) > 64;
  // For the 64 x 128 flame, 8192 / 20 is 409, so at least 410 pixels need an alpha above 64.
  EXPECT_GT(visible, w * h / 20) << "at least a twentieth of the sprite shows";
}

TEST_P(SpriteTest, KeepsAClearBorderOrTilesWithoutASeam) {
  const int w = sprite.width, h = sprite.height;
  if (!sprite.tilesX) {
    // Anything solid at the border was cut off by the edge of the picture.
    int strongest = 0;
    for (int x = 0; x < w; ++x) strongest = std::max({strongest, Alpha(x, 0), Alpha(x, h - 1)});
    for (int y = 0; y < h; ++y) strongest = std::max({strongest, Alpha(0, y), Alpha(w - 1, y)});
    // Leaves room for the faint tail of a glow, up to 24 of 255.
    EXPECT_LE(strongest, 24);
    return;
  }
  // Side by side, the last column leads into the first as smoothly as the columns either side of
  // the join lead into each other.
  std::vector<double> around;
  // Eight steps on each side of the join, 16 in all, none of them the join itself.
  for (int d = 0; d < 8; ++d) {
    around.push_back(ColumnStep(w - 2 - d, w - 1 - d));
    around.push_back(ColumnStep(d, d + 1));
  }
  // Index 8 of 16 is the upper median, so a few hard edges near the join don't loosen the limit.
  std::nth_element(around.begin(), around.begin() + 8, around.end());
  // The added 1 keeps a limit above zero where the neighbouring columns are identical.
  EXPECT_LE(ColumnStep(w - 1, 0), 3 * around[8] + 1);
}

TEST_P(SpriteTest, CommittedFileIsWhatTheToolDraws) {
  const std::string path = std::string(NOZZLE_SOURCE_SPRITES) + "/" + GetParam();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << "run nozzle-art to write " << path << ": " << IMG_GetError();
  // RGBA32 means the byte order R, G, B, A on any machine, the order the comparison below expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, sprite.width);
  ASSERT_EQ(rgba->h, sprite.height);
  // Another compiler's maths may round a channel the other way: one step apart at most.
  size_t differing = 0;
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded, so they advance by pitch, while the drawn sprite's rows are
    // packed.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w * 4; ++x) {
      const int made = sprite.rgba[static_cast<size_t>(y * sprite.width * 4 + x)];
      if (row[x] != made) ++differing;
      // x counts channel bytes, hence x / 4 for the pixel.
      ASSERT_LE(std::abs(row[x] - made), 1) << "pixel " << x / 4 << ", " << y;
    }
  }
  SDL_FreeSurface(rgba);
  // Counts bytes, not pixels: a 128 x 128 sprite has 65536 and may differ in at most 655.
  EXPECT_LT(differing, sprite.rgba.size() / 100);
}

// Parameters come from the tool's own list, so a new sprite is tested without an edit here. Test
// names can't hold a dot, so the extension goes: keeper_single01.png becomes keeperXsingle01.
INSTANTIATE_TEST_SUITE_P(Sprites, SpriteTest, ::testing::ValuesIn(art::SpriteFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param.substr(0, param.param.find('.'));
                           std::replace(name.begin(), name.end(), '_', 'X');
                           return name;
                         });

}  // namespace
