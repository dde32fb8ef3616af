// The touch buttons of each character's layout never cover the keeper, the way just ahead of it or
// the part of a hazard it has still to pass, all along the pilot's flight through the level, on a desktop
// window and on phones held either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameController.h"
#include "game/level/DeathTrigger.h"
#include "game/pilot/Pilot.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"
#include "tests/support/GameWorld.h"

namespace {

struct Box {
  engine::Vec2 min, max;
  [[nodiscard]] bool Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// A world box on the screen (screen y runs down).
Box OnScreen(const engine::Camera& camera, engine::Vec2 lo, engine::Vec2 hi) {
  const engine::Vec2 a = camera.WorldToScreenPoint({lo.x, lo.y, 0});
  const engine::Vec2 b = camera.WorldToScreenPoint({hi.x, hi.y, 0});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

struct Hazard {
  std::string name;
  engine::Vec2 lo, hi;  // world box now
};

// Death zones by their colliders, and the cave's falling dripstone by its sprite.
std::vector<Hazard> Hazards(engine::World& world) {
  std::vector<Hazard> found;
  for (DeathTrigger* zone : world.FindObjectsOfType<DeathTrigger>()) {
    const engine::GameObject& o = zone->GetGameObject();
    const engine::Vec2 at = o.GetTransform().Position().XY();
    if (const auto* box = o.GetComponent<engine::BoxCollider2D>())
      found.push_back({o.Name(), at + box->Offset() - box->Size() * 0.5f, at + box->Offset() + box->Size() * 0.5f});
    else if (const auto* circle = o.GetComponent<engine::CircleCollider2D>())
      found.push_back({o.Name(), at - engine::Vec2{circle->Radius(), circle->Radius()},
                       at + engine::Vec2{circle->Radius(), circle->Radius()}});
  }
  for (engine::SpriteRenderer* sprite : world.FindObjectsOfType<engine::SpriteRenderer>()) {
    if (sprite->sprite != "sprites/stalactite.png") continue;
    const engine::Vec2 at = sprite->GetTransform().Position().XY();
    const float r = std::max(sprite->size.x, sprite->size.y) * 0.5f;
    found.push_back({sprite->GetGameObject().Name(), at - engine::Vec2{r, r}, at + engine::Vec2{r, r}});
  }
  return found;
}

}  // namespace

TEST(TouchLayout, TheButtonsNeverCoverTheKeepersWayOrAHazardAhead) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{2400, 1080}, Size{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameWorld game(size.width, size.height);
    game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
    engine::Random::InitState(1);
    Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(1);

    // Where each touch button sits when its layout shows it.
    GamePlayUI* hud = GamePlayUI::Instance();
    ASSERT_NE(hud, nullptr);
    std::map<std::string, std::vector<Box>> buttonsOf;  // by layout ID
    for (const InputLayoutEntry& layout : hud->inputLayouts)
      for (const InputLayoutButtonEnableEntry& entry : layout.buttonsEnable)
        if (entry.enabled && entry.button) entry.button->SetActive(true);
    game.World().GetSubsystem<engine::UISystem>()->UpdateLayout();
    for (const InputLayoutEntry& layout : hud->inputLayouts)
      for (const InputLayoutButtonEnableEntry& entry : layout.buttonsEnable)
        if (entry.enabled && entry.button) {
          const engine::UIRect r = entry.button->GetComponent<engine::RectTransform>()->ScreenRect();
          buttonsOf[layout.layoutID].push_back({r.min, r.max});
        }
    ASSERT_EQ(buttonsOf.size(), 2u);

    pilot.Engage({});
    int samples = 0;
    for (int frame = 0; frame < 60 * 300 && pilot.Engaged(); ++frame) {
      game.RunFrames(1);
      if (frame % 30 != 0) continue;
      const PlayerCharacter* keeper = GameController::Instance()->PlayerCharacter();
      engine::Camera* camera = engine::Camera::Main();
      if (!keeper || !camera) continue;
      camera->SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
      const engine::Vec2 at = keeper->GetTransform().Position().XY();
      // The keeper and the next three metres it flies into.
      const Box way = OnScreen(*camera, at - engine::Vec2{0.8f, 0.8f}, at + engine::Vec2{3, 1.5f});
      const Box screen{{0, 0}, {static_cast<float>(size.width), static_cast<float>(size.height)}};
      // A keeper off the picture (the camera's business) leaves nothing to keep clear of.
      const engine::Vec2 seenAt = camera->WorldToScreenPoint({at.x, at.y, 0});
      if (!screen.Overlaps({seenAt, seenAt + engine::Vec2{1, 1}})) continue;
      const std::string layout = keeper->GetComponent<CharacterInput>()->touchInputLayoutID;
      ++samples;
      for (const Box& button : buttonsOf[layout]) {
        EXPECT_FALSE(button.Overlaps(way) && way.Overlaps(screen))
            << "the keeper's way at x " << at.x << " under a " << layout << " button";
        for (const Hazard& h : Hazards(game.World())) {
          // Only what is still to pass: behind the keeper a hazard no longer matters.
          if (h.hi.x < at.x - 1) continue;
          const Box seen = OnScreen(*camera, {std::max(h.lo.x, at.x - 1), h.lo.y}, h.hi);
          EXPECT_FALSE(button.Overlaps(seen) && seen.Overlaps(screen))
              << h.name << " under a " << layout << " button with the keeper at x " << at.x;
        }
      }
    }
    EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
    if (size.width > size.height) {
      EXPECT_GT(samples, 100) << "the keeper was on screen";
    }
  }
}
