// The touch buttons take the player's size and opacity when a level starts; as designed by default.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameSettings.h"
#include "game/ui/TouchButtonStyle.h"
#include "tests/support/GameWorld.h"

namespace {

// Compares the HUD's touch buttons in a loaded level with the layout they had before the HUD
// started, once for each combination of size and opacity. The order matters: the settings are
// stored before the level loads, the designed layout is copied before the first frame, and the
// results are measured after it.
constexpr const char* kButtons[] = {"EngineButton", "LeftButton", "RightButton"};

// Held by value, because the style changes the live RectTransform that these numbers are copied
// from.
struct Designed {
  engine::Vec2 offset, size, anchor;
};

// Null when the button is missing. The first loop of each round asserts on that, so later calls
// use the result directly.
engine::RectTransform* RectOf(GameWorld& game, const std::string& button) {
  engine::GameObject* o = game.World().FindByPath("GamePlayHUD/" + button);
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

TEST(TouchButtonStyle, TheSettingsSizeAndFadeEveryTouchButtonAboutItsCorner) {
  struct Case {
    GameSettings::TouchSize size;
    int opacity;
    float scale;
    float alpha;
  };
  // Each button's screen rect at the designed size, relative to the screen point it is anchored to.
  std::map<std::string, engine::UIRect> mediumFromAnchor;
  // Medium has to stay first: its round fills the map that the Large and Small rounds are measured
  // against.
  for (const Case& c : {Case{GameSettings::TouchSize::Medium, 100, 1, 1},
                        Case{GameSettings::TouchSize::Large, 50, 1.25f, 0.5f},
                        Case{GameSettings::TouchSize::Small, 75, 0.8f, 0.75f}}) {
    SCOPED_TRACE(c.scale);
    GameWorld game;
    GameSettings::SetTouchButtonSize(c.size);
    GameSettings::SetTouchButtonOpacityPercent(c.opacity);
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    // The layout as the template has it, before the HUD has started.
    std::map<std::string, Designed> designed;
    for (const char* name : kButtons) {
      const engine::RectTransform* rect = RectOf(game, name);
      ASSERT_NE(rect, nullptr) << name;
      // The corner worked out further down uses anchorMin alone, which is right only while both
      // anchors are equal.
      ASSERT_EQ(rect->anchorMin, rect->anchorMax) << name << " is anchored to a point, a corner";
      designed[name] = {rect->offset, rect->size, rect->anchorMin};
    }
    game.RunFrames(2);
    // Some buttons may be hidden by the level's layout, so all are switched on and the layout is
    // worked out again before their screen rects are read.
    for (const char* name : kButtons) game.World().FindByPath(std::string("GamePlayHUD/") + name)->SetActive(true);
    game.World().GetSubsystem<engine::UISystem>()->UpdateLayout();
    const engine::Vec2 screen = game.World().GetSubsystem<engine::Renderer>()->ScreenSize();

    for (const char* name : kButtons) {
      SCOPED_TRACE(name);
      const engine::RectTransform* rect = RectOf(game, name);
      const Designed& d = designed[name];
      EXPECT_FLOAT_EQ(rect->size.x, d.size.x * c.scale);
      EXPECT_FLOAT_EQ(rect->size.y, d.size.y * c.scale) << "a button of a layout not shown yet too";
      EXPECT_FLOAT_EQ(rect->GetGameObject().GetComponent<engine::CanvasGroup>()->Alpha(), c.alpha);
      // The anchor on the screen (screen y runs down, anchors count from the bottom).
      const engine::Vec2 corner{d.anchor.x * screen.x, (1 - d.anchor.y) * screen.y};
      // Distances from the anchor point, so they can be compared across sizes. An anchor of (1, 0)
      // on a 1280 x 720 screen is the point (1280, 720), the lower right corner.
      const engine::UIRect fromCorner{rect->ScreenRect().min - corner, rect->ScreenRect().max - corner};
      if (c.size == GameSettings::TouchSize::Medium) {
        mediumFromAnchor[name] = fromCorner;
        continue;
      }
      // Indexing the map with a missing name would quietly add an empty rect to compare with.
      ASSERT_TRUE(mediumFromAnchor.count(name));
      const engine::UIRect& medium = mediumFromAnchor[name];
      // Scaling about the corner multiplies every distance from it: an edge 40 pixels away at
      // Medium is 50 away at Large and 32 at Small.
      EXPECT_NEAR(fromCorner.min.x, medium.min.x * c.scale, 0.5f) << "grown or shrunk about its corner";
      EXPECT_NEAR(fromCorner.min.y, medium.min.y * c.scale, 0.5f);
      EXPECT_NEAR(fromCorner.max.x, medium.max.x * c.scale, 0.5f);
      EXPECT_NEAR(fromCorner.max.y, medium.max.y * c.scale, 0.5f);
    }
    // Buttons shown together never grow into each other.
    const engine::UIRect left = RectOf(game, "LeftButton")->ScreenRect();
    const engine::UIRect right = RectOf(game, "RightButton")->ScreenRect();
    EXPECT_FALSE(left.min.x < right.max.x && right.min.x < left.max.x && left.min.y < right.max.y &&
                 right.min.y < left.max.y)
        << "LEFT and RIGHT overlap";
  }
  // The settings are static and outlast each world, so the defaults are put back for the tests
  // that run later.
  GameSettings::SetTouchButtonSize(GameSettings::TouchSize::Medium);
  GameSettings::SetTouchButtonOpacityPercent(100);
}

}  // namespace
