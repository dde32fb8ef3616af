// Frames drawn into an offscreen surface: sprites, shapes, sort order, the light, gizmos and
// screenshots, read back pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/math/Quat.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Gizmos.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using nozzle_test::Offscreen;
using nozzle_test::PixelNear;

namespace {

// The fixture's camera clears to this colour, so in these tests a blue pixel means that nothing
// was drawn there.
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// 320 x 180 at size 5: 18 pixels per unit, world origin at pixel (160, 90).
class OffscreenTest : public ::testing::Test {
 protected:
  // Makes an object at depth 0 carrying one SpriteRenderer and hands that component back, so a
  // test can still set what the parameters leave out (sortingOrder, points, sprite) before the
  // next Frame(). The reference is good while the object lives.
  SpriteRenderer& AddSprite(const char* name, Vec2 at, Vec2 size, Color color,
                            SpriteShape shape = SpriteShape::Rectangle) {
    GameObject& o = f.world->CreateObject(name);
    o.GetTransform().SetPosition({at.x, at.y, 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.size = size;
    s.color = color;
    s.shape = shape;
    return s;
  }
  // Must stay above `camera`: members are initialised in the order they are declared, and the
  // camera is made inside this world.
  Offscreen f;
  Camera& camera = f.AddCamera({0, 0}, 5, kBlue);
};

TEST_F(OffscreenTest, SpriteCoversItsRectOverTheClearColour) {
  // A side of 2 units is 36 pixels, so the box spans x 142 to 178 and y 72 to 108. The probe at
  // (143, 73) lies one pixel inside that corner and (140, 70) two pixels outside it.
  AddSprite("Box", {0, 0}, {2, 2}, kRed);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
  EXPECT_TRUE(PixelNear(f.At(143, 73), 255, 0, 0)) << "just inside the top-left corner";
  EXPECT_TRUE(PixelNear(f.At(140, 70), 0, 0, 255)) << "just outside";
  EXPECT_TRUE(PixelNear(f.At(5, 5), 0, 0, 255));
}

TEST_F(OffscreenTest, SpritesFollowTheCamera) {
  // 5 units to the right is 90 pixels, so the box's centre lands at 160 + 90 = 250. Once the
  // camera stands at x = 5 too, the box is back in the middle, and pixel 250 shows world x = 10,
  // where there is nothing.
  AddSprite("Box", {5, 0}, {2, 2}, kRed);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(250, 90), 255, 0, 0));
  camera.GetTransform().SetPosition({5, 0, -10});
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
  EXPECT_TRUE(PixelNear(f.At(250, 90), 0, 0, 255));
}

TEST_F(OffscreenTest, SortingOrderDecidesWhatIsOnTop) {
  auto& top = AddSprite("Disc", {0, 0}, {2, 2}, kGreen, SpriteShape::Circle);
  // The disc has to win by its order alone, since the box is made after it. Set to -1 further
  // down, with the box left as it is, the disc must go below.
  top.sortingOrder = 1;
  AddSprite("Box", {0, 0}, {2, 2}, kRed);  // made later, but below
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 0, 255, 0));
  // This pixel is 16 to the left and 16 up from the centre: within the box's half side of 18, but
  // about 22.6 away, beyond the disc's radius of 18.
  EXPECT_TRUE(PixelNear(f.At(144, 74), 255, 0, 0)) << "the box's corner lies outside the disc";
  top.sortingOrder = -1;
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
}

TEST_F(OffscreenTest, AlphaBlendsAndTheLightDimsOnlyTheWorld) {
  auto& box = AddSprite("Box", {0, 0}, {2, 2}, {1, 0, 0, 0.5f});
  f.Frame();
  // Half of red 255 over half of blue 255 gives about 128 and 127.
  EXPECT_TRUE(PixelNear(f.At(160, 90), 128, 0, 127));
  box.SetAlpha(1);
  auto& light = f.world->CreateObject("Light").AddComponent<GlobalLight2D>();
  // The opaque red box drops from 255 to about 128 while the blue background keeps its 255.
  // Switching the light's object off must bring the full red back in the next frame.
  light.intensity = 0.5f;
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 128, 0, 0));
  EXPECT_TRUE(PixelNear(f.At(5, 5), 0, 0, 255)) << "the clear colour is not lit";
  light.GetGameObject().SetActive(false);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
}

// Every way a flat shape reaches SDL (an upright box filled as a rectangle, a tipped box and a disc
// as triangles, a rectangle polygon), opaque and half transparent, lands the colour it should.
TEST_F(OffscreenTest, FlatShapesOpaqueOrTranslucentLandTheirColour) {
  struct Case {
    const char* name;
    SpriteShape shape;
    float degrees;
    float alpha;
    int r, g, b;  // at the centre, over the blue clear colour
  };
  // Each shape comes opaque and at half alpha, since both must give the same colour whichever way
  // the shape is filled: pure red, or 128 red with 127 of the blue behind it.
  const Case cases[] = {
      {"upright box", SpriteShape::Rectangle, 0, 1, 255, 0, 0},
      {"upright box, half", SpriteShape::Rectangle, 0, 0.5f, 128, 0, 127},
      {"tipped box", SpriteShape::Rectangle, 30, 1, 255, 0, 0},
      {"tipped box, half", SpriteShape::Rectangle, 30, 0.5f, 128, 0, 127},
      {"disc", SpriteShape::Circle, 0, 1, 255, 0, 0},
      {"disc, half", SpriteShape::Circle, 0, 0.5f, 128, 0, 127},
      {"rectangle polygon", SpriteShape::Polygon, 0, 1, 255, 0, 0},
      {"rectangle polygon, half", SpriteShape::Polygon, 0, 0.5f, 128, 0, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = AddSprite(c.name, {0, 0}, {2, 2}, {1, 0, 0, c.alpha}, c.shape);
    // The corners span the same 2 x 2 square as the size, so the polygon cases share the probes of
    // the boxes. The outside check also shows that the size does not scale the points: doubled,
    // they would reach 36 pixels out and cover it.
    s.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    s.GetTransform().SetRotation(Quat::FromZ(c.degrees));
    f.Frame();
    EXPECT_TRUE(PixelNear(f.At(160, 90), c.r, c.g, c.b));
    // 30 pixels clears all the shapes, the tipped box included: its corners reach 18 x 1.414,
    // about 25.5 pixels, from the centre.
    EXPECT_TRUE(PixelNear(f.At(160 - 30, 90), 0, 0, 255)) << "outside the shape";
    // Removed at once so that the next case draws over bare blue. A shape left behind would show
    // through the half transparent ones and change the blend.
    f.world->DestroyImmediate(s.GetGameObject());
  }
}

TEST_F(OffscreenTest, ABoxWithoutHeightDrawsNothing) {
  AddSprite("Flat", {0, 0}, {4, 0}, kRed);
  f.Frame();
  // Walks a column across the line y = 90 where the flat box lies, so even a one pixel sliver
  // would be found.
  for (int y = 85; y <= 95; ++y) ASSERT_TRUE(PixelNear(f.At(160, y), 0, 0, 255)) << y;
}

TEST_F(OffscreenTest, RotationAndScaleApplyToTheShape) {
  auto& box = AddSprite("Box", {0, 0}, {2, 2}, kRed);
  // Turned by 45 degrees, the square's corners point along the axes and reach about 25.5 pixels.
  // The pixel 24 above the centre is then covered, and the old corner at 16 and 16 is not, as 16 +
  // 16 = 32 is more than 25.5.
  box.GetTransform().SetRotation(Quat::FromZ(45));
  f.Frame();
  // The corner of the unturned square is now outside; the tip of the diamond reaches further.
  EXPECT_TRUE(PixelNear(f.At(144, 74), 0, 0, 255));
  EXPECT_TRUE(PixelNear(f.At(160, 90 - 24), 255, 0, 0));
  // The turn is undone first, so that the stretch runs along the screen's x axis. Three times 18
  // makes a half width of 54, which covers the probe at 50, while the height still ends at 18,
  // short of the probe at 25.
  box.GetTransform().SetRotation({});
  box.GetTransform().SetLocalScale({3, 1, 1});
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 50, 90), 255, 0, 0));
  EXPECT_TRUE(PixelNear(f.At(160, 90 + 25), 0, 0, 255));
}

TEST_F(OffscreenTest, PolygonSpriteFillsItsConcaveOutline) {
  auto& s = AddSprite("L", {0, 0}, {1, 1}, kGreen, SpriteShape::Polygon);
  // World y points up and pixel y down, so a height is taken away from 90. The probes are the
  // world points (2.5, 0.5) in the foot, (0.5, 2.5) in the stem and (2, 2) in the notch, which a
  // fill of the convex hull's whole area would come closer to covering than the true outline.
  s.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 45, 90 - 9), 0, 255, 0)) << "in the foot of the L";
  EXPECT_TRUE(PixelNear(f.At(160 + 9, 90 - 45), 0, 255, 0)) << "in the stem";
  EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 36), 0, 0, 255)) << "in the notch";
}

TEST_F(OffscreenTest, ShapeRendererFillsAndStrokesAndDrawsNothingWhenDegenerate) {
  GameObject& o = f.world->CreateObject("Shape");
  auto& shape = o.AddComponent<SpriteShapeRenderer>();
  shape.fillColor = kGreen;
  const Vec3 l[] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  for (int i = 0; i < 6; ++i) shape.InsertPointAt(i, l[i]);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 45, 90 - 9), 0, 255, 0));
  EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 36), 0, 0, 255));

  // The stroke is centred on the outline, 4.5 pixels to each side. One pixel inside and three
  // pixels outside the bottom edge are therefore red, while 9 pixels inside is still fill.
  shape.outlineWidth = 0.5f;  // 9 pixels
  shape.outlineColor = kRed;
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 27, 90 - 1), 255, 0, 0)) << "on the bottom edge";
  EXPECT_TRUE(PixelNear(f.At(160 + 27, 90 + 3), 255, 0, 0)) << "the stroke straddles the edge";
  EXPECT_TRUE(PixelNear(f.At(160 + 45, 90 - 9), 0, 255, 0)) << "the fill inside the stroke";

  // Three points on one line enclose no area, so there is nothing to fill. The outline width goes
  // to 0 below because a stroke along that line would be visible.
  shape.Clear();
  shape.InsertPointAt(0, {0, 0, 0});
  shape.InsertPointAt(1, {2, 2, 0});
  shape.InsertPointAt(2, {4, 4, 0});
  shape.outlineWidth = 0;
  f.Frame();
  // The steps of 3 meet the line itself and not just the space around it: its pixels satisfy x + y
  // = 250, as does the sample (180, 70).
  for (int x = 150; x < 240; x += 3)
    for (int y = 10; y < 100; y += 3) ASSERT_TRUE(PixelNear(f.At(x, y), 0, 0, 255)) << x << ", " << y;
}

TEST_F(OffscreenTest, TexturesLoadOnceAndMissingOnesFallBackToTheColour) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("nozzle-render-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "sprites");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 255, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "sprites/Yellow.png").c_str()), 0);
  SDL_FreeSurface(png);
  // Sprite paths are looked up under this folder, so it has to be set before the first frame asks
  // for a texture.
  Assets::SetRoot(root.string());

  auto& yellow = AddSprite("Yellow", {-3, 0}, {2, 2}, {1, 1, 1, 1});
  yellow.sprite = "sprites/Yellow.png";
  auto& tinted = AddSprite("Tinted", {3, 0}, {2, 2}, {1, 0, 0, 1});
  // The tint multiplies each channel: yellow (255, 255, 0) times (1, 0, 0) leaves (255, 0, 0).
  tinted.sprite = "sprites/Yellow.png";
  auto& missing = AddSprite("Missing", {0, 3}, {2, 2}, kGreen);
  missing.sprite = "sprites/Nothing.png";
  LogCapture log;
  f.Frame();
  // The second frame is what tests the cache: a missing file looked for again would log a second
  // error.
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 - 54, 90), 255, 255, 0));
  EXPECT_TRUE(PixelNear(f.At(160 + 54, 90), 255, 0, 0)) << "the colour tints the texture";
  EXPECT_TRUE(PixelNear(f.At(160, 90 - 54), 0, 255, 0)) << "a missing texture draws the flat shape";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once, not every frame";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sprites/Nothing.png"));
  // Three sprites but two entries: the yellow texture is shared, and the missing file has an entry
  // of its own that records the failure.
  EXPECT_EQ(f.renderer->Textures().LoadedCount(), 2u);
  std::filesystem::remove_all(root);
}

// The edge strip lies inside the outline whichever way it winds, over the fill, cut short at the
// end of each side without a texture coordinate past the texture; an open side has neither strip nor stroke.
TEST_F(OffscreenTest, ShapeEdgeStripLiesAlongTheInsideOfEverySide) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("nozzle-render-edge-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "sprites");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  // The lip (the top rows, on the outline) yellow, the rows further in magenta.
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 255, 255, 0, 255));
  // The lower two of the four rows. Stretched over a strip 18 pixels deep, each row takes 4.5
  // pixels, so yellow fills the first 9 from the outline and magenta the next 9. The probes at 3
  // and 15 pixels in sit well within those bands.
  const SDL_Rect inner{0, 2, 4, 2};
  SDL_FillRect(png, &inner, SDL_MapRGBA(png->format, 255, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "sprites/Rock.png").c_str()), 0);
  SDL_FreeSurface(png);
  Assets::SetRoot(root.string());

  auto& shape = f.world->CreateObject("Rock").AddComponent<SpriteShapeRenderer>();
  shape.fillColor = kGreen;
  shape.edgeSprite = "sprites/Rock.png";
  shape.edgeWidth = 1;  // 18 pixels
  // A side of 4 units holds two whole tiles of 1.5 and then 1 unit more, so the last tile has to
  // stop at 1 / 1.5, two thirds of the way along the texture.
  shape.edgeTileLength = 1.5f;
  const Vec3 square[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
    shape.Clear();
    // The corners are listed anticlockwise, so taking them from the back gives the same square
    // wound the other way. The expected pixels do not change with it.
    for (int i = 0; i < 4; ++i) shape.InsertPointAt(i, square[clockwise ? 3 - i : i]);
    LogCapture log;
    f.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // On every side the lip lies on the outline, turned with the side (an upright side included).
    EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 3), 255, 255, 0)) << "the lip of the bottom side";
    EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 15), 255, 0, 255)) << "further in from the bottom side";
    // The square is 4 x 18 = 72 pixels wide, from 160 up to 232, which makes 160 + 71 the last
    // column inside. The probes on the right count inwards from there.
    EXPECT_TRUE(PixelNear(f.At(160 + 71 - 3, 90 - 36), 255, 255, 0)) << "the lip of the right side";
    EXPECT_TRUE(PixelNear(f.At(160 + 71 - 15, 90 - 36), 255, 0, 255)) << "further in from the right side";
    EXPECT_TRUE(PixelNear(f.At(160 + 3, 90 - 36), 255, 255, 0)) << "the lip of the left side";
    EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 36), 0, 255, 0)) << "the fill beyond the strip";
    EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 + 9), 0, 0, 255)) << "nothing outside";
  }
  // An open side, where the rock goes on into a neighbouring shape, gets neither strip nor stroke.
  shape.Clear();
  for (int i = 0; i < 4; ++i) shape.InsertPointAt(i, square[i]);
  // Side i starts at point i, so side 1 runs from (4, 0) to (4, 4), the right one.
  shape.openSides = {1};
  // 3.6 pixels, 1.8 to each side of the outline: enough to redden the pixel next to an edge, and
  // too thin to reach the strip's probe 15 pixels in.
  shape.outlineWidth = 0.2f;
  shape.outlineColor = kRed;
  f.Frame();
  // 9 pixels in would lie within the strip's depth of 18 if this side had one, so green here shows
  // that it was left out.
  EXPECT_TRUE(PixelNear(f.At(160 + 71 - 9, 90 - 36), 0, 255, 0)) << "the fill along the open right side";
  EXPECT_TRUE(PixelNear(f.At(160 + 71, 90 - 36), 0, 255, 0)) << "no stroke on the open side";
  EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 15), 255, 0, 255)) << "the bottom keeps its strip";
  // Without the stroke this pixel would be the yellow lip, so red also shows that the stroke goes
  // over the strip.
  EXPECT_TRUE(PixelNear(f.At(160 + 36, 90 - 1), 255, 0, 0)) << "and its stroke";
  EXPECT_TRUE(PixelNear(f.At(160 - 1, 90 - 36), 255, 0, 0)) << "the left side's stroke";
  std::filesystem::remove_all(root);
}

// Only PNG files under the assets folder, of at most SpriteFile::kMaxSide pixels each way, are
// opened: anything else is reported once, naming the path, and the flat shape stands in.
TEST_F(OffscreenTest, SpritesOutsideTheAssetsFolderOrTooLargeAreNeverDrawn) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("nozzle-render-paths-" + std::to_string(getpid()));
  const std::filesystem::path root = base / "assets";
  std::filesystem::create_directories(root / "sprites");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 255, 255, 0, 255));
  // A good picture, one level above the assets folder. The paths that lead to it name a real file,
  // so they must be refused for where they point and not because nothing is there.
  ASSERT_EQ(IMG_SavePNG(png, (base / "outside.png").c_str()), 0);
  SDL_FreeSurface(png);
  // A valid start of a PNG declaring 60000 x 60000 pixels (14 GB once decoded).
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
  // The zeros stand where the picture's data should be, so the file cannot be decoded. The
  // expected message gives the declared size, which has to be read and refused from the header.
  std::ofstream(root / "sprites/Huge.png", std::ios::binary) << huge << std::string(64, '\0');
  std::ofstream(root / "sprites/Text.png") << "not a picture\n";
  Assets::SetRoot(root.string());

  const std::string paths[] = {"../outside.png",
                               (base / "outside.png").string(),
                               "sprites/../../outside.png",
                               "../../../../../../../../etc/passwd",
                               "sprites/Huge.png",
                               "sprites/Text.png"};
  // Six boxes 3 units apart, centred on pixels 25, 79 and so on up to 295. Each is 36 pixels wide,
  // which leaves 18 between neighbours, so every probe belongs to one path.
  for (size_t i = 0; i < std::size(paths); ++i)
    AddSprite(("Bad " + std::to_string(i)).c_str(), {-7.5f + 3.0f * static_cast<float>(i), 0}, {2, 2}, kGreen)
        .sprite = paths[i];
  LogCapture log;
  f.Frame();
  f.Frame();
  for (size_t i = 0; i < std::size(paths); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_TRUE(PixelNear(f.At(160 - 135 + 54 * static_cast<int>(i), 90), 0, 255, 0)) << "the flat shape";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite \"" + paths[i] + "\" could not be loaded"));
  }
  // Two frames with six bad sprites still give six errors: a refused path is kept as an entry and
  // not tried again in the second frame.
  EXPECT_EQ(log.Count(LogLevel::Error), std::size(paths)) << "each once";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"../outside.png\" is not a path under the assets folder"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "declares 60000 x 60000 pixels, more than 8192 on a side"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sprites/Text.png: is not a PNG file"));
  EXPECT_EQ(f.renderer->Textures().LoadedCount(), std::size(paths)) << "remembered as failed";
  // Removes the base and not just the assets folder, since outside.png lies beside that folder.
  std::filesystem::remove_all(base);
}

// A big upright sprite is drawn from a copy made at its size and tint; the copy must follow every
// change of either, keep the texture's transparency, and blend when the sprite is made translucent.
TEST_F(OffscreenTest, BigSpritesFollowTheirTintSizeAndAlpha) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("nozzle-render-big-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "sprites");
  // 4 x 4: the left half clear, the right half white.
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 0, 0, 0));
  const SDL_Rect right{2, 0, 2, 4};
  SDL_FillRect(png, &right, SDL_MapRGBA(png->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "sprites/Half.png").c_str()), 0);
  // The same surface is painted over for the second file; the first is already on disk.
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "sprites/White.png").c_str()), 0);
  SDL_FreeSurface(png);
  Assets::SetRoot(root.string());

  // 8 x 8 units: 144 pixels square, centred on (160, 90).
  auto& half = AddSprite("Half", {0, 0}, {8, 8}, {1, 0, 0, 1});
  half.sprite = "sprites/Half.png";
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 - 40, 90), 0, 0, 255)) << "the clear half shows the clear colour";
  EXPECT_TRUE(PixelNear(f.At(160 + 40, 90), 255, 0, 0)) << "the white half takes the tint";
  // Just the tint changes here and just the size further down, so a copy that missed either change
  // shows up on its own.
  half.color = {0, 1, 0, 1};
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 40, 90), 0, 255, 0)) << "a new tint";
  // The sprite now ends 63 pixels from the centre and no longer 72. The probe at 70 was green at
  // the old size, so a copy kept from before would be caught there.
  half.size = {7, 8};  // 126 x 144 pixels
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 50, 90), 0, 255, 0));
  EXPECT_TRUE(PixelNear(f.At(160 + 70, 90), 0, 0, 255)) << "a new size";
  // Hidden so that the white sprite, drawn at the same place, is seen alone.
  half.GetGameObject().SetActive(false);

  auto& white = AddSprite("White", {0, 0}, {8, 8}, {1, 0, 0, 1});
  white.sprite = "sprites/White.png";
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
  // The texture has no clear pixels, but the tint now has alpha, so the blue must come through by
  // half: 128 red and 127 blue.
  white.SetAlpha(0.5f);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 128, 0, 127)) << "an opaque texture made translucent still blends";
  std::filesystem::remove_all(root);
}

// Issues four draw commands, the number the test below expects. A colour holds for the commands
// after it, so the line is yellow and the two spheres and the ray are green.
class GizmoDrawer final : public Component {
 protected:
  void OnDrawGizmos() override {
    Gizmos::SetColor({1, 1, 0, 1});
    Gizmos::DrawLine({-4, 0, 0}, {4, 0, 0});
    Gizmos::SetColor({0, 1, 0, 1});
    Gizmos::DrawSphere({0, 3, 0}, 1);
    Gizmos::DrawWireSphere({0, -3, 0}, 1);
    Gizmos::DrawRay({-4, 4, 0}, {0, -1, 0});
  }
};

TEST_F(OffscreenTest, GizmosAreDrawnOverTheWorldOnlyWhenOn) {
  AddSprite("Box", {0, 0}, {2, 2}, kRed);
  f.world->CreateObject("Gizmos").AddComponent<GizmoDrawer>();
  Gizmos::DrawLine({0, 0, 0}, {1, 1, 0});  // outside any collection: ignored
  // The switch is static and outlives a test, so it is set here explicitly and turned off again at
  // the end.
  Gizmos::SetEnabled(false);
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 0, 0));
  EXPECT_TRUE(Gizmos::Commands().empty());

  Gizmos::SetEnabled(true);
  f.Frame();
  // Four and not five: the line drawn by the test itself, before any frame, must not have been
  // kept.
  EXPECT_EQ(Gizmos::Commands().size(), 4u);
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 255, 0)) << "the line crosses the sprite";
  EXPECT_TRUE(PixelNear(f.At(160, 90 - 54), 0, 255, 0)) << "solid sphere centre";
  EXPECT_TRUE(PixelNear(f.At(160, 90 + 54), 0, 0, 255)) << "wire sphere centre is empty";
  // The wire sphere's centre is 54 pixels below the middle and its radius is 18, so its lowest
  // point is at y = 162.
  EXPECT_TRUE(PixelNear(f.At(160, 90 + 54 + 18), 0, 255, 0)) << "wire sphere rim";
  // The ray runs from (-4, 4) to (-4, 3), which is x = 88 from y = 18 to 36; the probe at y = 27
  // is halfway along.
  EXPECT_TRUE(PixelNear(f.At(160 - 72, 90 - 63), 0, 255, 0)) << "the ray";
  Gizmos::SetEnabled(false);
}

// Gives each frame its own shade of red, a tenth more than the last, so a picture tells which
// frame it was taken from. It needs a SpriteRenderer on the same object.
class FrameColour final : public Component {
 protected:
  void Update() override {
    GetComponent<SpriteRenderer>()->color = {static_cast<float>(Time::FrameCount()) / 10.0f, 0, 0, 1};
  }
};

// Drawing every frame, and (as a headless run does) only the frame that is looked at: the picture
// is the same, and nothing else was drawn.
TEST_F(OffscreenTest, ScreenshotWritesTheRequestedFrame) {
  for (const bool onlyLookedAt : {false, true}) {
    SCOPED_TRACE(onlyLookedAt ? "drawing only the screenshot's frame" : "drawing every frame");
    // The first pass's box is still there in the second pass, but it carries the same component
    // and so the same colour, and the overlap does not alter the pixel read.
    auto& box = AddSprite("Box", {0, 0}, {2, 2}, kRed);
    box.GetGameObject().AddComponent<FrameColour>();
    f.renderer->SetDrawOnlyScreenshotFrames(onlyLookedAt);
    const uint64_t drawnBefore = f.renderer->FramesDrawn();
    // The third of the five frames run below, so there are frames both before and after it that
    // must not be written.
    const uint64_t shotFrame = engine::Time::FrameCount() + 3;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nozzle-shot-" + std::to_string(getpid()) + ".png"))
            .string();
    f.renderer->RequestScreenshot(path, shotFrame);
    for (int i = 0; i < 5; ++i) f.Frame();
    // The counter runs on over both passes, so it reads 1 and then 2; the passes must keep their
    // order. FramesDrawn() runs on too, which is why it is compared with its value at the start.
    EXPECT_EQ(f.renderer->ScreenshotsWritten(), onlyLookedAt ? 2 : 1);
    EXPECT_FALSE(f.renderer->ScreenshotPending());
    EXPECT_EQ(f.renderer->FramesDrawn() - drawnBefore, onlyLookedAt ? 1u : 5u);
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_GT(engine::Camera::Main()->PixelsPerUnit(), 0) << "the camera knows the picture size";

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 180);
    // This format stores the bytes as red, green, blue, alpha whatever layout the PNG was loaded
    // in, so px[0] is red and px[2] is blue.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 90 * rgba->pitch + 160 * 4;
    // For frame 3 the red is 0.3 x 255 = 76.5. The next frame would be 25.5 brighter, far beyond
    // the tolerance of 2. From frame 10 on the red is full, hence the limit at 255.
    EXPECT_NEAR(px[0], std::min(255.0, static_cast<double>(shotFrame) / 10.0 * 255.0), 2)
        << "the requested frame's red";
    EXPECT_EQ(px[2], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
  }
}

TEST_F(OffscreenTest, ScreenshotToABadPathFailsLoudly) {
  // The request itself reports nothing; the failure is looked for after the frame that should have
  // written the picture.
  f.renderer->RequestScreenshot("/nonexistent-dir/x/shot.png", 1);
  LogCapture log;
  f.Frame();
  EXPECT_TRUE(f.renderer->ScreenshotFailed());
  EXPECT_EQ(f.renderer->ScreenshotsWritten(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-dir/x/shot.png"));
}

// A full disk: a small tmpfs in a private mount namespace, filled before the frame. The picture
// is written like a save, so the failure is reported and no part of a file is left.
TEST_F(OffscreenTest, ScreenshotOnAFullDiskIsReportedAsFailed) {
  // Gives the process its own view of the mounts, which needs privileges that many machines
  // withhold. The test is then skipped, not failed.
  if (::unshare(CLONE_NEWNS) != 0)
    GTEST_SKIP() << "cannot make a private mount namespace here (" << std::strerror(errno) << ")";
  // A new namespace can still share mount events with the one it came from. Making all mounts
  // private keeps the tmpfs below from appearing outside this process.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "cannot make mounts private here (" << std::strerror(errno) << ")";
  // A writable array, because mkdtemp puts the name it chose in place of the X's.
  char pattern[] = "/tmp/nozzle-disk-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string disk = pattern;
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    ::rmdir(disk.c_str());
    GTEST_SKIP() << "mounting a tmpfs is not allowed here (" << std::strerror(errno) << ")";
  }
  // Cleans up on every way out, a failed ASSERT included. The unmount comes first because a folder
  // in use as a mount point cannot be removed; MNT_DETACH lets it go even if something there is
  // still open.
  struct Unmount {
    std::string path;
    ~Unmount() {
      ::umount2(path.c_str(), MNT_DETACH);
      ::rmdir(path.c_str());
    }
  } unmount{disk};
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing after each block makes the full disk show in the stream's state, which ends the
    // loop. Left in the buffer, a block could seem written. 64k holds at most 16 such blocks.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  f.AddCamera({0, 0}, 5, {0.3f, 0.6f, 0.9f, 1});
  const std::string path = disk + "/shot.png";
  f.renderer->RequestScreenshot(path, 1);
  LogCapture log;
  f.Frame();
  EXPECT_TRUE(f.renderer->ScreenshotFailed());
  EXPECT_EQ(f.renderer->ScreenshotsWritten(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Screenshot " + path + " was not written"));
  // The system's own reason must reach the log, not just the fact that writing failed.
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::strerror(ENOSPC)));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "written to"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(disk))
    left.push_back(e.path().filename().string());
  // The whole folder is listed, so a partly written picture or a temporary file under any name
  // would be noticed.
  EXPECT_EQ(left, std::vector<std::string>{"filler"}) << "no picture and no temporary file";
}

TEST_F(OffscreenTest, QuitAfterScreenshotEndsTheRun) {
  f.renderer->SetQuitAfterScreenshot(true);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("nozzle-quit-" + std::to_string(getpid()) + ".png"))
          .string();
  // Set for the second frame, so the first one can show that the run goes on until the picture is
  // due.
  f.renderer->RequestScreenshot(path, 2);
  f.Frame();
  EXPECT_FALSE(f.world->QuitRequested());
  f.Frame();
  EXPECT_TRUE(f.world->QuitRequested());
  EXPECT_TRUE(Application::QuitRequested());
  std::filesystem::remove(path);
}

}  // namespace
