// The shore's stall hint: a keeper that got going and then stands still for eight seconds of play
// is told how to climb; one that keeps getting on, has not started yet, or is held by the ending
// is left alone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/PagedFadingUI.h"
#include "tests/support/GameWorld.h"

namespace {

struct Shore {
  GameWorld game;
  VantleUtils::PagedFadingUI* banner = nullptr;
  engine::Transform* keeper = nullptr;

  Shore() {
    game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
    EXPECT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(2);
    banner =
        game.World().FindByPath("Chapter0Shore/Hints/Banner")->GetComponent<VantleUtils::PagedFadingUI>();
    keeper = &GameController::Instance()->PlayerCharacter()->GetTransform();
  }
  // Puts the keeper down on the open beach at `x`, where no hint zone is.
  void PutAt(float x) {
    keeper->SetPositionAndRotation({x, 0.6f, 0}, engine::Quat{});
    game.RunFrames(1);
  }
  [[nodiscard]] std::string Shown() {
    return game.World()
        .FindByPath("Chapter0Shore/Hints/Banner/Content/Text")
        ->GetComponent<engine::UIText>()
        ->Text();
  }
};

TEST(StallHintTest, AKeeperStandingStillAfterGettingGoingIsToldToHoldAndClimb) {
  Shore shore;
  shore.game.RunFrames(9 * 60);
  EXPECT_FALSE(shore.banner->IsShowing()) << "not started yet: " << shore.Shown();
  shore.PutAt(45);
  shore.game.RunFrames(7 * 60);
  EXPECT_FALSE(shore.banner->IsShowing()) << shore.Shown();
  shore.game.RunFrames(2 * 60);
  ASSERT_TRUE(shore.banner->IsShowing());
  EXPECT_NE(shore.Shown().find("climb"), std::string::npos) << shore.Shown();
}

TEST(StallHintTest, AKeeperThatKeepsGettingOnHearsNothing) {
  Shore shore;
  for (float x = 40; x < 50; x += 1) {
    shore.PutAt(x);
    shore.game.RunFrames(3 * 60);
    ASSERT_FALSE(shore.banner->IsShowing()) << "at " << x << ": " << shore.Shown();
  }
}

TEST(StallHintTest, AKeeperHeldByTheEndingHearsNothing) {
  Shore shore;
  shore.PutAt(45);
  shore.PutAt(46);  // got going
  GameController::Instance()->EndLevel();
  shore.game.RunFrames(12 * 60);
  EXPECT_FALSE(shore.banner->IsShowing()) << shore.Shown();
}

}  // namespace
