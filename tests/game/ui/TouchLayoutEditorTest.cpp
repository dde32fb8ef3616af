// Arranging the touch buttons with pointer events of an input script: a button follows the finger
// (and presses nothing), stays inside the screen, is kept per screen shape and comes back on Reset.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/TouchLayoutEditor.h"
#include "tests/support/GameWorld.h"

namespace {

class TouchLayoutEditorTest : public ::testing::Test {
 protected:
  void Open(GameWorld& game) {
    GameSettings::SetSkipStoryPages(true);
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(5);
    game.World().FindByPath("GamePlayHUD")->GetComponent<GamePlayUI>()->Pause();
    game.RunFrames(1);
  }
  // Plays `lines` (frames counted from now) and runs until they are done.
  void Play(GameWorld& game, const std::string& lines) {
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Parse(lines, "arrange.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(game.World().GetSubsystem<engine::Input>()->Play(std::move(*script)), "");
    game.RunFrames(12);
  }
  static std::string At(uint64_t frame, const std::string& rest) {
    return std::to_string(engine::Time::FrameCount() + frame) + " " + rest + "\n";
  }
  static engine::RectTransform& Rect(GameWorld& game, const char* button) {
    return *game.World()
                .FindByPath(std::string("GamePlayHUD/") + button)
                ->GetComponent<engine::RectTransform>();
  }
  static std::string Point(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  void TearDown() override { GameSettings::SetSkipStoryPages(false); }
};

TEST_F(TouchLayoutEditorTest, AFingerDragsAButtonThatStaysOnScreenAndIsKeptUntilReset) {
  GameWorld game;
  Open(game);
  engine::RectTransform* fire = &Rect(game, "EngineButton");
  const engine::Vec2 designed = fire->offset;
  const engine::Vec2 center = fire->ScreenRect().Center();
  const float scale = fire->ScreenRect().Size().x / fire->size.x;
  Play(game, At(1, "pointer 0 down 640 583") + At(2, "pointer 0 up"));  // the pause panel's Arrange
  ASSERT_TRUE(TouchLayoutEditor::Arranging());

  Play(game, At(1, "pointer 1 down " + Point(center)) +
                 At(2, "pointer 1 move " + Point(center - engine::Vec2{300, 120})) + At(3, "pointer 1 up"));
  EXPECT_FALSE(engine::Input::GetButton("EngineAll")) << "the button was moved, not pressed";
  EXPECT_NEAR(fire->offset.x, designed.x - 300 / scale, 1);
  EXPECT_NEAR(fire->offset.y, designed.y + 120 / scale, 1) << "screen y down, reference y up";
  EXPECT_EQ(engine::Preferences::GetInt("TouchLayout.Landscape.EngineButton.X"), fire->offset.x);

  // Far past the bottom right corner: it stops at the screen's edge, less the margin.
  const engine::Vec2 now = fire->ScreenRect().Center();
  Play(game,
       At(1, "pointer 1 down " + Point(now)) + At(2, "pointer 1 move 5000 5000") + At(3, "pointer 1 up"));
  const engine::Vec2 screen = game.World().GetSubsystem<engine::Renderer>()->ScreenSize();
  EXPECT_NEAR(fire->ScreenRect().max.x, screen.x - 16 * scale, 1.5f);
  EXPECT_NEAR(fire->ScreenRect().max.y, screen.y - 16 * scale, 1.5f);

  game.World().FindByPath("GamePlayHUD")->GetComponent<TouchLayoutEditor>()->Done();
  EXPECT_FALSE(TouchLayoutEditor::Arranging());
  EXPECT_TRUE(game.World().FindByPath("GamePlayHUD/PausePanel")->ActiveInHierarchy());
  const engine::Vec2 arranged = fire->offset;

  Open(game);  // the level again, with a new HUD
  fire = &Rect(game, "EngineButton");
  EXPECT_EQ(fire->offset, arranged) << "kept";
  game.World().FindByPath("GamePlayHUD")->GetComponent<TouchLayoutEditor>()->Reset();
  EXPECT_EQ(fire->offset, designed);
  EXPECT_FALSE(engine::Preferences::HasKey("TouchLayout.Landscape.EngineButton.X"));
}

TEST_F(TouchLayoutEditorTest, EachScreenShapeKeepsItsOwnLayout) {
  engine::Preferences::SetInts(
      {{"TouchLayout.Landscape.EngineButton.X", -400}, {"TouchLayout.Landscape.EngineButton.Y", 200}});
  GameWorld phone(1080, 2400);
  Open(phone);
  EXPECT_EQ(Rect(phone, "EngineButton").offset, (engine::Vec2{-60, 60})) << "as the level has it";
  engine::Preferences::DeleteKeysStartingWith("TouchLayout.");
}

}  // namespace
