// The mouse cursor in play: hidden after two quiet seconds, back at the first move or on a panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Window.h"
#include "game/ui/CursorAutoHide.h"
#include "game/ui/GamePlayUI.h"
#include "tests/support/GameWorld.h"

namespace {

// Plays a level with no pilot and checks the cursor on both sides of the two-second limit: at 60
// frames a second, 90 frames are 1.5 s and still show it, while 40 more make about 2.17 s and hide
// it.
TEST(CursorAutoHide, HidesAfterTwoQuietSecondsOfPlayAndComesBackOnMovementOrPause) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(90);
  EXPECT_TRUE(engine::Window::CursorVisible());
  game.RunFrames(40);
  EXPECT_FALSE(engine::Window::CursorVisible());
  ASSERT_TRUE(engine::HeadlessInput::PointerMove(engine::kMousePointerId, {300, 200}));
  game.RunFrames(1);
  EXPECT_TRUE(engine::Window::CursorVisible());
  // The move restarted the quiet time, so it takes a full two seconds again before the cursor
  // hides.
  game.RunFrames(130);
  EXPECT_FALSE(engine::Window::CursorVisible());
  game.World().FindByPath("GamePlayHUD")->GetComponent<GamePlayUI>()->Pause();
  game.RunFrames(1);
  EXPECT_TRUE(engine::Window::CursorVisible()) << "the pause panel is clicked with it";
  ASSERT_TRUE(game.LoadScene("Menu"));
  EXPECT_TRUE(engine::Window::CursorVisible()) << "leaving the level shows it";
}

}  // namespace
