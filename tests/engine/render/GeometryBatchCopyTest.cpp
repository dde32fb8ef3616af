// Textured quads that SDL's software renderer reads as copies, drawn by the batch from its prepared
// copies and clones, must land exactly the pixels SDL draws for the same quad: compared pixel for
// pixel with the same quad handed to SDL as it is, on a second surface.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SurfaceBackend.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

// 13 x 9: every pixel different, some clear, some half clear, the rest opaque.
void SavePattern(const std::filesystem::path& file, bool alpha) {
  SDL_Surface* png =
      SDL_CreateRGBSurfaceWithFormat(0, 13, 9, 32, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < png->h; ++y)
    for (int x = 0; x < png->w; ++x) {
      const auto a = static_cast<Uint8>((x + y) % 3 == 0 ? 255 : (x * 40 + y * 20) % 256);
      const Uint32 pixel = SDL_MapRGBA(png->format, static_cast<Uint8>(x * 19), static_cast<Uint8>(y * 29),
                                       static_cast<Uint8>(x * y * 7), a);
      std::memcpy(static_cast<Uint8*>(png->pixels) + y * png->pitch + x * 4, &pixel, 4);
    }
  ASSERT_EQ(IMG_SavePNG(png, file.c_str()), 0);
  SDL_FreeSurface(png);
}

struct Surface {
  Surface() : backend(96, 64), textures(backend.Sdl()), batch(backend.Sdl()) {
    batch.SetTargetFormat(backend.PixelFormat());
  }
  void Clear() {
    SDL_SetRenderDrawColor(backend.Sdl(), 40, 90, 160, 255);
    SDL_RenderClear(backend.Sdl());
  }
  SurfaceBackend backend;
  TextureCache textures;
  GeometryBatch batch;
};

enum class Turn { None, Half, LeftRight, UpDown };

// The quad's corners in the order a sprite gives them (its top-left, top-right, bottom-right,
// bottom-left), for a sprite turned as asked, covering x, y, w, h on screen.
void Corners(Turn turn, float x, float y, float w, float h, Vec2 (&c)[4]) {
  const Vec2 tl{x, y}, tr{x + w, y}, br{x + w, y + h}, bl{x, y + h};
  switch (turn) {
    case Turn::None:
      c[0] = tl, c[1] = tr, c[2] = br, c[3] = bl;
      break;
    case Turn::Half:
      c[0] = br, c[1] = bl, c[2] = tl, c[3] = tr;
      break;
    case Turn::LeftRight:
      c[0] = tr, c[1] = tl, c[2] = bl, c[3] = br;
      break;
    case Turn::UpDown:
      c[0] = bl, c[1] = br, c[2] = tr, c[3] = tl;
      break;
  }
}

TEST(PreparedCopy, TurnedTintedAndEdgeCrossingSpritesLandSdlsOwnPixels) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("nozzle-prepared-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "sprites");
  SavePattern(root / "sprites/Alpha.png", true);
  SavePattern(root / "sprites/Opaque.png", false);
  Assets::SetRoot(root.string());

  struct Case {
    const char* name;
    const char* sprite;
    Turn turn;
    float x, y, w, h;
    Color first, second;  // the tint in two frames in a row
    bool prepared;        // the batch keeps a copy for it (else SDL draws it as it is)
  };
  const Color white{1, 1, 1, 1}, red{1, 0.3f, 0.2f, 1}, half{1, 1, 1, 0.5f}, redHalf{0.8f, 0.4f, 1, 0.6f};
  const Case cases[] = {
      {"half turn at the texture's size", "sprites/Alpha.png", Turn::Half, 20, 10, 13, 9, white, red, true},
      {"half turn scaled up at a fraction", "sprites/Alpha.png", Turn::Half, 10.3f, 7.6f, 40.4f, 27.7f, red,
       half, true},
      {"half turn scaled down", "sprites/Alpha.png", Turn::Half, 30.5f, 20.25f, 7.5f, 5.5f, half, white,
       true},
      {"half turn across the left edge", "sprites/Alpha.png", Turn::Half, -10.5f, 5, 30, 20, redHalf, redHalf,
       true},
      {"half turn of an opaque texture", "sprites/Opaque.png", Turn::Half, 40, 30, 26, 18, red, white, true},
      {"half turn of an opaque texture at its size", "sprites/Opaque.png", Turn::Half, 3, 3, 13, 9, white,
       white, true},
      {"scaled across the right edge", "sprites/Alpha.png", Turn::None, 80.2f, 12.5f, 31, 20, red, white,
       true},
      {"scaled across the top edge", "sprites/Alpha.png", Turn::None, 20, -6.5f, 50, 30.5f, half, red, true},
      {"opaque, scaled across the bottom edge", "sprites/Opaque.png", Turn::None, 5, 50, 26, 27, redHalf,
       white, true},
      {"white, scaled inside the picture", "sprites/Alpha.png", Turn::None, 20, 10, 26, 18, white, white,
       false},
      {"tinted, then white, scaled inside the picture", "sprites/Alpha.png", Turn::None, 20, 10, 26, 18, red,
       white, true},
      {"half clear, then tinted, at the texture's size", "sprites/Alpha.png", Turn::None, 30, 20, 13, 9, half,
       redHalf, true},
      {"opaque texture tinted inside the picture", "sprites/Opaque.png", Turn::None, 12.5f, 8.5f, 20.5f, 30,
       red, half, true},
      {"mirrored left to right", "sprites/Alpha.png", Turn::LeftRight, 20, 10, 26, 18, red, white, false},
      {"mirrored top to bottom", "sprites/Alpha.png", Turn::UpDown, 20, 10, 26, 18, white, half, false},
  };
  for (const Case& c : cases) {
    Surface prepared, plain;
    Vec2 q[4];
    Corners(c.turn, c.x, c.y, c.w, c.h, q);
    for (const Color tint : {c.first, c.second}) {
      for (Surface* s : {&prepared, &plain}) {
        s->Clear();
        s->batch.SetTexture(s->textures.Get(c.sprite));
        s->batch.TexturedQuad(q[0], q[1], q[2], q[3], tint, s == &prepared ? &s->textures : nullptr);
        s->batch.Flush();
        s->backend.Present();
      }
      const SDL_Surface* a = prepared.backend.Surface();
      const SDL_Surface* b = plain.backend.Surface();
      int differing = 0;
      for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
          differing += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4,
                                   static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4, 4) != 0;
      EXPECT_EQ(differing, 0) << c.name;
      EXPECT_EQ(prepared.batch.PreparedCopies() > 0, c.prepared) << c.name;
    }
  }
  std::filesystem::remove_all(root);
}

// A phone's low-memory warning lets every prepared copy go before the next frame draws; the sprite
// still draws, and its copy is made again.
TEST(PreparedCopy, ALowMemoryWarningLetsTheCopiesGoAndDrawingMakesThemAgain) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("nozzle-lowmem-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "sprites");
  SavePattern(root / "sprites/Alpha.png", true);
  const std::string savedRoot = Assets::Root();
  Assets::SetRoot(root.string());
  {
    nozzle_test::Offscreen f;
    f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
    GameObject& o = f.world->CreateObject("Sprite");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.sprite = "sprites/Alpha.png";
    sprite.color = {1, 0.3f, 0.2f, 1};  // tinted: drawn from a copy
    f.Frame();
    ASSERT_GT(f.renderer->Batch().PreparedCopies(), 0u);
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    LogCapture log;
    f.renderer->BeginFrame();
    EXPECT_EQ(f.renderer->Batch().PreparedCopies(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Low memory"));
    f.Frame();
    EXPECT_GT(f.renderer->Batch().PreparedCopies(), 0u);
  }
  Assets::SetRoot(savedRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
