// The touch buttons take the player's size and opacity when a level starts; as designed by default.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/ui/TouchButtonStyle.h"
#include "tests/support/GameWorld.h"

namespace {

TEST(TouchButtonStyle, TheSettingsSizeAndFadeEveryTouchButtonAboutItsCorner) {
  struct Case {
    GameSettings::TouchSize size;
    int opacity;
    float engineButtonSide;  // designed 340
    float alpha;
  };
  for (const Case& c : {Case{GameSettings::TouchSize::Medium, 100, 340, 1},
                        Case{GameSettings::TouchSize::Large, 50, 425, 0.5f},
                        Case{GameSettings::TouchSize::Small, 75, 272, 0.75f}}) {
    GameWorld game;
    GameSettings::SetTouchButtonSize(c.size);
    GameSettings::SetTouchButtonOpacityPercent(c.opacity);
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(2);
    engine::GameObject* fire = game.World().FindByPath("GamePlayHUD/EngineButton");
    engine::GameObject* left = game.World().FindByPath("GamePlayHUD/LeftButton");
    ASSERT_TRUE(fire && left);
    const auto* rect = fire->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->size.x, c.engineButtonSide);
    EXPECT_EQ(rect->offset, (engine::Vec2{-60, 60})) << "it keeps its place in the corner";
    EXPECT_FLOAT_EQ(left->GetComponent<engine::RectTransform>()->size.y, 300 * c.engineButtonSide / 340)
        << "a button of a layout not shown yet too";
    EXPECT_FLOAT_EQ(fire->GetComponent<engine::CanvasGroup>()->Alpha(), c.alpha);
  }
  GameSettings::SetTouchButtonSize(GameSettings::TouchSize::Medium);
  GameSettings::SetTouchButtonOpacityPercent(100);
}

}  // namespace
