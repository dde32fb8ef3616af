// Hazards and sparks must not rely on colour alone: in a grey-scale copy of the picture each one
// still stands out from what is around it, by its brightness or by an outline.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SurfaceBackend.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameSettings.h"
#include "game/level/DeathTrigger.h"
#include "game/save/CollectableToken.h"
#include "tests/support/GameWorld.h"

namespace {

// A tenth of the grey scale: a step a person sees at a glance.
constexpr float kStep = 25;

// The grey of a pixel as a luminance-only display would show it (Rec. 601 weights), 0..255.
std::vector<float> GreyCopy(const SDL_Surface* s) {
  std::vector<float> grey(static_cast<size_t>(s->w * s->h));
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, s->format, &r, &g, &b);
      grey[static_cast<size_t>(y * s->w + x)] = 0.299f * r + 0.587f * g + 0.114f * b;
    }
  return grey;
}

// The share of the pixels in the rect of `half` world units around the screen centre whose grey
// changes by at least `step` between two pictures.
float ChangedShare(const std::vector<float>& a, const std::vector<float>& b, int w, int h,
                   float pixelsPerUnit, engine::Vec2 half, float step) {
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float ix = half.x * pixelsPerUnit, iy = half.y * pixelsPerUnit;
  int inside = 0, changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (std::abs(static_cast<float>(x) - cx) > ix || std::abs(static_cast<float>(y) - cy) > iy) continue;
      const auto i = static_cast<size_t>(y * w + x);
      ++inside;
      changed += std::abs(a[i] - b[i]) >= step ? 1 : 0;
    }
  return inside > 0 ? static_cast<float>(changed) / static_cast<float>(inside) : 0;
}

void ShowSprites(engine::GameObject& root, bool shown) {
  std::vector<engine::SpriteRenderer*> sprites;
  root.GetComponentsInChildren(sprites);
  for (engine::SpriteRenderer* s : sprites) s->SetEnabled(shown);
}

TEST(GreyScale, EveryHazardAndSparkStandsOutWithoutItsColour) {
  GameWorld game;
  GameSettings::SetSkipStoryPages(true);
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  engine::GameObject* cameraObject = game.World().FindByPath("Main Camera");
  ASSERT_TRUE(cameraObject);
  cameraObject->GetComponent<Camera2DController>()->SetEnabled(false);
  const engine::Camera* camera = cameraObject->GetComponent<engine::Camera>();
  auto& backend =
      static_cast<engine::SurfaceBackend&>(game.World().GetSubsystem<engine::Renderer>()->Backend());

  struct Target {
    std::string path;
    engine::Vec3 at;
    engine::Vec2 half;
    engine::GameObject* visual;  // what draws it
  };
  std::vector<Target> targets;
  for (DeathTrigger* d : game.World().FindObjectsOfType<DeathTrigger>()) {
    const auto* box = d->GetComponent<engine::BoxCollider2D>();
    const engine::Transform* parent = d->GetTransform().Parent();
    // The zone's pictures are its siblings: the water of a pool, the blade of a pendulum.
    engine::GameObject& visual = parent ? parent->GetGameObject() : d->GetGameObject();
    targets.push_back({(parent ? parent->GetGameObject().Name() + "/" : "") + d->GetGameObject().Name(),
                       d->GetTransform().Position(), box ? box->Size() * 0.5f : engine::Vec2{0.5f, 0.5f},
                       &visual});
  }
  for (CollectableToken* t : game.World().FindObjectsOfType<CollectableToken>()) {
    const auto* circle = t->GetComponent<engine::CircleCollider2D>();
    const float r = circle ? circle->Radius() : 0.35f;
    targets.push_back({t->GetGameObject().Name(), t->GetTransform().Position(), {r, r}, &t->GetGameObject()});
  }
  ASSERT_GE(targets.size(), 10u);
  for (const Target& t : targets) {
    SCOPED_TRACE(t.path);
    cameraObject->GetTransform().SetPosition({t.at.x, t.at.y, cameraObject->GetTransform().Position().z});
    game.RunFrames(1);
    const SDL_Surface* s = backend.Surface();
    const std::vector<float> with = GreyCopy(s);
    ShowSprites(*t.visual, false);
    game.RunFrames(1);
    const std::vector<float> without = GreyCopy(s);
    ShowSprites(*t.visual, true);
    const float pixelsPerUnit = static_cast<float>(s->h) / (2 * camera->orthographicSize);
    const float share = ChangedShare(with, without, s->w, s->h, pixelsPerUnit, t.half, kStep);
    // Taken away, a twentieth of its place or more changes by a tenth of the grey scale.
    EXPECT_GE(share, 0.05f) << "in grey it is hard to tell from what lies behind it";
  }
  GameSettings::SetSkipStoryPages(false);
}

}  // namespace
