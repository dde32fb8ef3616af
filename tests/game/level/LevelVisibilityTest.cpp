// The sea caves are bright enough to play, and the storm's dark sky still shows the way: the keeper
// and every kind of hazard stand out from what lies behind them by a luminance contrast of at least
// 3:1, measured on frames of the game's own level. An object's pixels are those that change when it
// is not drawn; what lies behind it is those pixels in the frame without it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/Contrast.h"
#include "tests/support/GameWorld.h"

namespace {

double PixelLuminance(Uint8 r, Uint8 g, Uint8 b) { return ::Luminance(r / 255.0, g / 255.0, b / 255.0); }

struct Frame {
  int width = 0, height = 0;
  std::vector<Uint8> rgba;
};

Frame Capture(GameWorld& game) {
  game.RunFrames(1);
  SDL_Surface* surface = game.World().GetSubsystem<engine::Renderer>()->Backend().CaptureFrame();
  Frame frame;
  if (!surface) return frame;
  frame.width = surface->w;
  frame.height = surface->h;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    frame.rgba.insert(frame.rgba.end(), row, row + surface->w * 4);
  }
  SDL_FreeSurface(surface);
  return frame;
}

struct Contrast {
  double ratio = 0;
  size_t pixels = 0;
};

// The object's own pixels (where the frames differ) against the same pixels without it.
Contrast Measure(const Frame& with, const Frame& without) {
  double object = 0, behind = 0;
  size_t n = 0;
  for (size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
    const int diff = std::abs(with.rgba[i] - without.rgba[i]) +
                     std::abs(with.rgba[i + 1] - without.rgba[i + 1]) +
                     std::abs(with.rgba[i + 2] - without.rgba[i + 2]);
    if (diff < 24) continue;
    object += PixelLuminance(with.rgba[i], with.rgba[i + 1], with.rgba[i + 2]);
    behind += PixelLuminance(without.rgba[i], without.rgba[i + 1], without.rgba[i + 2]);
    ++n;
  }
  if (n == 0) return {};
  object /= static_cast<double>(n);
  behind /= static_cast<double>(n);
  return {ContrastRatio(object, behind), n};
}

// Where to look: the keeper put at `keeperAt`, a hazard if any (moved to `hazardAt` unless that is
// all zero) and other objects that must stand out there as well.
struct Spot {
  const char* what;
  engine::Vec3 keeperAt;
  const char* hazard;
  engine::Vec3 hazardAt{};
  std::vector<const char*> more{};
  // Made inactive at this spot: a path that would carry the hazard away from hazardAt.
  const char* hold = nullptr;
};

void ExpectEachStandsOutThreeToOne(const std::vector<Spot>& spots) {
  GameWorld game(1280, 720);
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  for (engine::Canvas* canvas : game.World().FindObjectsOfType<engine::Canvas>())
    canvas->GetGameObject().SetActive(false);  // only the world is measured
  GameController& controller = *GameController::Instance();
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    engine::Time::SetTimeScale(1);
    controller.PlayerCharacter()->GetTransform().SetPosition(spot.keeperAt);
    engine::GameObject* hazard = spot.hazard ? game.World().FindByPath(spot.hazard) : nullptr;
    ASSERT_TRUE(hazard || !spot.hazard) << spot.hazard;
    // The light fades in, the camera settles, the keeper lands: undrawn, which is quicker.
    engine::Renderer& renderer = *game.World().GetSubsystem<engine::Renderer>();
    renderer.SetDrawOnlyScreenshotFrames(true);
    game.RunFrames(150);
    renderer.SetDrawOnlyScreenshotFrames(false);
    engine::Time::SetTimeScale(0);
    if (spot.hold) {
      engine::GameObject* held = game.World().FindByPath(spot.hold);
      ASSERT_NE(held, nullptr) << spot.hold;
      held->SetActive(false);
    }
    if (hazard && spot.hazardAt != engine::Vec3{}) hazard->GetTransform().SetPosition(spot.hazardAt);
    const Frame all = Capture(game);
    ASSERT_FALSE(all.rgba.empty());
    std::vector<engine::GameObject*> objects{&controller.PlayerCharacter()->GetGameObject()};
    if (hazard) objects.push_back(hazard);
    for (const char* path : spot.more) {
      objects.push_back(game.World().FindByPath(path));
      ASSERT_NE(objects.back(), nullptr) << path;
    }
    for (engine::GameObject* object : objects) {
      object->SetActive(false);
      const Frame without = Capture(game);
      object->SetActive(true);
      const Contrast c = Measure(all, without);
      std::printf("%s, %s: %zu pixels, contrast %.2f:1\n", spot.what, object->Name().c_str(), c.pixels,
                  c.ratio);
      EXPECT_GT(c.pixels, 200u) << object->Name() << " is on screen";
      EXPECT_GE(c.ratio, 3.0) << object->Name();
    }
  }
  engine::Time::SetTimeScale(1);
}

}  // namespace

TEST(CaveVisibility, TheKeeperAndEachHazardStandOutThreeToOne) {
  ExpectEachStandsOutThreeToOne({{"the stalactites", {214, 1.2f, 0}, "Chapter1Caves/Stalactite 1"},
                                 {"the blades", {281, 1.2f, 0}, "Chapter1Caves/Blade 1"},
                                 {"the cavern pool", {340, 1.6f, 0}, "Chapter1Caves/Cavern Pool"}});
}

// In the storm the cliffs themselves are what the keeper reads its way by, so they stand out from
// the sky as well.
TEST(StormVisibility, TheKeeperTheHazardsAndTheCliffsStandOutThreeToOne) {
  ExpectEachStandsOutThreeToOne(
      {{"the first sea",
        {416, 1, 0},
        "Chapter2Storm/Sea 1/Deep",
        {},
        {"Chapter2Storm/Cliff 1", "Chapter2Storm/Boulder 1"}},
       {"the third cliff", {504, 5.5f, 0}, nullptr, {}, {"Chapter2Storm/Cliff 3", "Chapter2Storm/Boulder 2"}},
       {"the headland",
        {580, 10, 0},
        "Chapter2Storm/StormCloud",
        {590, 18, 0},
        {"Chapter2Storm/Headland"},
        "Chapter2Storm/StormPath"}});
}
