// Sprites decoded on a thread before the first frame: each taken once, the cache draws what was
// decoded, and what the first frame did not draw is decoded again when it is.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/platform/Files.h"
#include "engine/render/SpritePrefetch.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/PlatformTempDir.h"

using namespace engine;
using nozzle_test::Offscreen;
using nozzle_test::PixelNear;

namespace {

class SpritePrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Files::CreateDirectories(dir / "scenes"));
    ASSERT_TRUE(Files::CreateDirectories(dir / "sprites"));
    ASSERT_TRUE(Files::WriteAll(dir / "scenes/Start.json", R"({"version": 1, "objects": [
        {"components": [{"type": "SpriteRenderer", "sprite": "sprites/Solid.png"}]},
        {"components": [{"type": "SpriteRenderer", "sprite": "sprites/Clear.png"}]},
        {"components": [{"type": "SpriteRenderer", "sprite": "sprites/Gone.png"}]}]})"));
    WritePng("Solid", 255, 255, 0, 255);
    WritePng("Clear", 0, 255, 0, 128);
    Assets::SetRoot(dir.Path());
  }
  void TearDown() override { Assets::Clear(); }

  void WritePng(const std::string& name, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, r, g, b, a));
    ASSERT_EQ(IMG_SavePNG(png, (dir / ("sprites/" + name + ".png")).c_str()), 0);
    SDL_FreeSurface(png);
  }

  PlatformTempDir dir;
};

}  // namespace

TEST_F(SpritePrefetchTest, EachNamedSpriteIsTakenOnceWithItsOpacityOrItsError) {
  SpritePrefetch prefetch("Start");
  std::optional<SpriteFile::Decoded> solid = prefetch.Take("sprites/Solid.png");
  ASSERT_TRUE(solid && solid->image);
  EXPECT_EQ(solid->image->w, 4);
  EXPECT_TRUE(solid->opaque);
  SDL_FreeSurface(solid->image);
  EXPECT_FALSE(prefetch.Take("sprites/Solid.png")) << "taken already";

  std::optional<SpriteFile::Decoded> clear = prefetch.Take("sprites/Clear.png");
  ASSERT_TRUE(clear && clear->image);
  EXPECT_FALSE(clear->opaque);
  SDL_FreeSurface(clear->image);

  std::optional<SpriteFile::Decoded> gone = prefetch.Take("sprites/Gone.png");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->image, nullptr);
  EXPECT_NE(gone->error.find("Gone.png"), std::string::npos) << gone->error;

  EXPECT_FALSE(prefetch.Take("sprites/Other.png")) << "not named by the scene";
}

TEST_F(SpritePrefetchTest, TheCacheDrawsTheDecodedPictureAndDecodesLaterSpritesAfresh) {
  Offscreen f;
  f.AddCamera({0, 0}, 5, {0, 0, 1, 1});
  auto prefetch = std::make_unique<SpritePrefetch>("Start");
  // Once decoded, the files change: the first frame still draws what was decoded for it. The
  // scene's last sprite is decoded last, so once it is taken the others are decoded too.
  EXPECT_EQ(prefetch->Take("sprites/Gone.png")->image, nullptr);
  WritePng("Solid", 255, 0, 0, 255);
  WritePng("Clear", 255, 0, 0, 255);
  f.renderer->Textures().SetPrefetch(std::move(prefetch));

  GameObject& solid = f.world->CreateObject("Solid");
  auto& drawn = solid.AddComponent<SpriteRenderer>();
  drawn.sprite = "sprites/Solid.png";
  drawn.size = {2, 2};
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 255, 255, 0)) << "the prefetched picture";

  // Named by the scene but first drawn after the first frame: the prefetch is gone by then.
  GameObject& clear = f.world->CreateObject("Clear");
  clear.GetTransform().SetPosition({3, 0, 0});
  auto& later = clear.AddComponent<SpriteRenderer>();
  later.sprite = "sprites/Clear.png";
  later.size = {2, 2};
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160 + 54, 90), 255, 0, 0)) << "decoded from the file as it is now";
}
