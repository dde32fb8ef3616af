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
  const engine::Vec2 screen = game.World().GetSubsystem<engine::Renderer>()->ScreenSize();
  // Toward the screen's middle from wherever the layout puts the button.
  const engine::Vec2 middle = screen * 0.5f;
  const engine::Vec2 inward{middle.x > center.x ? 1.0f : -1.0f, middle.y > center.y ? 1.0f : -1.0f};
  const engine::Vec2 moved{300 * inward.x, 120 * inward.y};
  Play(game, At(1, "pointer 0 down 640 583") + At(2, "pointer 0 up"));  // the pause panel's Arrange
  ASSERT_TRUE(TouchLayoutEditor::Arranging());

  Play(game, At(1, "pointer 1 down " + Point(center)) + At(2, "pointer 1 move " + Point(center + moved)) +
                 At(3, "pointer 1 up"));
  EXPECT_FALSE(engine::Input::GetButton("EngineAll")) << "the button was moved, not pressed";
  EXPECT_FALSE(engine::Input::GetButton("Engine0")) << "the button was moved, not pressed";
  EXPECT_NEAR(fire->ScreenRect().Center().x, center.x + moved.x, 1);
  EXPECT_NEAR(fire->ScreenRect().Center().y, center.y + moved.y, 1);
  EXPECT_NEAR(fire->offset.x, designed.x + moved.x / scale, 1);
  EXPECT_NEAR(fire->offset.y, designed.y - moved.y / scale, 1) << "screen y down, reference y up";
  EXPECT_EQ(engine::Preferences::GetInt("TouchLayout.Landscape.EngineButton.X"), fire->offset.x);
  EXPECT_EQ(engine::Preferences::GetInt("TouchLayout.Landscape.EngineButton.Y"), fire->offset.y);

  // Far past each corner of the screen: it stops at the screen's edges, less the margin.
  const float edge = 16 * scale;
  const engine::Vec2 past = inward * 5000.0f;
  for (const engine::Vec2 far : {center + past, center - past}) {
    const engine::Vec2 now = fire->ScreenRect().Center();
    Play(game, At(1, "pointer 1 down " + Point(now)) + At(2, "pointer 1 move " + Point(far)) + At(3, "pointer 1 up"));
    const engine::UIRect r = fire->ScreenRect();
    EXPECT_NEAR(far.x > now.x ? r.max.x : r.min.x, far.x > now.x ? screen.x - edge : edge, 1.5f);
    EXPECT_NEAR(far.y > now.y ? r.max.y : r.min.y, far.y > now.y ? screen.y - edge : edge, 1.5f);
    EXPECT_NEAR(r.Size().x, fire->size.x * scale, 0.5f) << "moved, not squeezed";
  }

  game.World().FindByPath("GamePlayHUD")->GetComponent<TouchLayoutEditor>()->Done();
  EXPECT_FALSE(TouchLayoutEditor::Arranging());
  EXPECT_TRUE(game.World().FindByPath("GamePlayHUD/PausePanel")->ActiveInHierarchy());
  const engine::Vec2 arranged = fire->offset;
  EXPECT_NE(arranged, designed);

  Open(game);  // the level again, with a new HUD
  fire = &Rect(game, "EngineButton");
  EXPECT_EQ(fire->offset, arranged) << "kept";
  game.World().FindByPath("GamePlayHUD")->GetComponent<TouchLayoutEditor>()->Reset();
  EXPECT_EQ(fire->offset, designed);
  EXPECT_FALSE(engine::Preferences::HasKey("TouchLayout.Landscape.EngineButton.X"));
}

TEST_F(TouchLayoutEditorTest, EachScreenShapeKeepsItsOwnLayout) {
  engine::Vec2 arrangedInLandscape;
  // Each world keeps its preferences in a folder of its own: the same landscape place is stored in
  // both, and only the landscape screen takes it.
  auto storeLandscapePlace = [&arrangedInLandscape] {
    engine::Preferences::SetInts(
        {{"TouchLayout.Landscape.EngineButton.X", static_cast<int>(arrangedInLandscape.x)},
         {"TouchLayout.Landscape.EngineButton.Y", static_cast<int>(arrangedInLandscape.y)}});
  };
  {
    GameWorld phone(1080, 2400);
    GameSettings::SetSkipStoryPages(true);
    ASSERT_TRUE(phone.LoadScene("MainLevel01"));
    // The level's own place, as its template has it before the HUD starts.
    const engine::Vec2 designed = Rect(phone, "EngineButton").offset;
    arrangedInLandscape = designed + engine::Vec2{200, 150};
    storeLandscapePlace();
    phone.RunFrames(5);
    EXPECT_EQ(Rect(phone, "EngineButton").offset, designed) << "as the level has it";
  }
  GameWorld desktop;
  storeLandscapePlace();
  Open(desktop);
  EXPECT_EQ(Rect(desktop, "EngineButton").offset, arrangedInLandscape) << "landscape keeps its own";
  engine::Preferences::DeleteKeysStartingWith("TouchLayout.");
}

}  // namespace
