// The Controls screen as a player uses it: reached and worked with the keyboard or a gamepad alone,
// a press waited for and bound, Escape, a pointer press or a press of the wrong kind cancelling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Preferences.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/PrivacyPanel.h"
#include "game/ui/SettingsPanel.h"
#include "tests/support/GameWorld.h"

namespace {

// Drives the Menu scene with injected input, then checks the result in three places: the label
// texts, the live input bindings and the stored preferences. SetUp accepts the privacy panel and
// opens Settings but leaves Controls closed, so each test gets there its own way: the first walks
// the selection with UINext and UISubmit, the second calls Open and Choose directly. The helpers
// that inject input also run frames, so the panel has handled a press before the test looks at it.
class ControlsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.LoadScene("Menu"));
    game.RunFrames(2);
    game.World().FindByPath("Menu")->GetComponent<PrivacyPanel>()->AcceptPrivacy();
    game.World().FindByPath("Canvas/Settings")->GetComponent<SettingsPanel>()->Open();
    game.RunFrames(1);
  }
  // Joins the parent's name to the button's own, as in "Row/Keys"; an empty string means nothing
  // is selected.
  std::string Selected() {
    engine::UIButton* b = game.World().GetSubsystem<engine::UISystem>()->Selected();
    return b ? b->GetGameObject().GetTransform().Parent()->GetGameObject().Name() + "/" +
                   b->GetGameObject().Name()
             : "";
  }
  void Press(const char* button) {
    ASSERT_TRUE(engine::HeadlessInput::PressButton(button));
    game.RunFrames(2);
  }
  void PressKey(engine::Key key) {
    ASSERT_TRUE(engine::HeadlessInput::PressKey(key));
    game.RunFrames(2);
  }
  void PadButton(SDL_GameControllerButton button) {
    // Press and release go in as separate events with a frame after each, so the press is seen on
    // its own before the release arrives.
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.cbutton.which = 5;
      e.cbutton.button = static_cast<Uint8>(button);
      engine::Input::HandleEvent(e);
      game.RunFrames(1);
    }
  }
  // Takes a path below the Controls panel; a missing object gives "(none)", so a comparison fails
  // with a readable value.
  std::string Text(const std::string& path) {
    engine::GameObject* o = game.World().FindByPath("Canvas/Settings/Controls/Panel/" + path);
    return o ? o->GetComponent<engine::UIText>()->Text() : "(none)";
  }
  ControlsPanel& Panel() {
    return *game.World().FindByPath("Canvas/Settings/Controls")->GetComponent<ControlsPanel>();
  }

  GameWorld game;
};

TEST_F(ControlsPanelTest, TheKeyboardAloneReachesTheScreenAndRebindsAKey) {
  // The bound of 20 steps ends the walk if the button can't be reached, and the assertion after it
  // then fails instead of the test hanging.
  for (int i = 0; i < 20 && Selected() != "Panel/Controls"; ++i) Press("UINext");
  ASSERT_EQ(Selected(), "Panel/Controls");
  Press("UISubmit");
  Press("UINext");
  EXPECT_EQ(Selected(), "Row/Keys") << "the first row's keys come first";
  EXPECT_EQ(Text("Rows/Row/Keys/Label"), "Left, A");
  Press("UISubmit");
  EXPECT_TRUE(Panel().Waiting());
  EXPECT_EQ(Text("Rows/Row/Keys/Label"), "...");
  EXPECT_EQ(Text("Message"), "Press a key for Engine 1 (Escape cancels)");

  PressKey(engine::Key::Escape);
  EXPECT_FALSE(Panel().Waiting());
  EXPECT_EQ(Text("Message"), "Nothing changed.");
  EXPECT_TRUE(game.World().FindByPath("Canvas/Settings/Controls")->ActiveInHierarchy())
      << "Escape went to the wait, nowhere else";

  // The cancelled wait left the selection on the same cell, so submitting again starts a new wait
  // there. Space already belongs to All engines and has to move; only the first of the two keys
  // changes, so "Left, A" becomes "Space, A".
  Press("UISubmit");
  PressKey(engine::Key::Space);
  EXPECT_EQ(Text("Rows/Row/Keys/Label"), "Space, A");
  EXPECT_EQ(Text("Message"), "Space moved from All engines to Engine 1.");
  EXPECT_EQ(engine::Preferences::GetInt("Controls.Engine0.Key1"), SDL_SCANCODE_SPACE);
  EXPECT_EQ(Selected(), "Row/Keys") << "the bound key did not move the selection";

  // Reset must bring back the default label and also remove the stored key, not just overwrite it.
  for (int i = 0; i < 40 && Selected() != "Panel/Reset"; ++i) Press("UINext");
  Press("UISubmit");
  EXPECT_EQ(Text("Rows/Row/Keys/Label"), "Left, A");
  EXPECT_FALSE(engine::Preferences::HasKey("Controls.Engine0.Key1"));
}

TEST_F(ControlsPanelTest, AGamepadPressBindsThePadCellAndAnythingElseCancels) {
  Panel().Open();
  game.RunFrames(1);
  Panel().Choose(3, true);  // All engines, gamepad
  PadButton(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_FALSE(Panel().Waiting());
  EXPECT_EQ(engine::Input::Current()->Binding(engine::Input::FindButton("EngineAll")).padSwitches,
            (std::vector<int>{SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_MAX + 1}));
  EXPECT_EQ(engine::Input::Current()->Binding(engine::Input::FindButton("Engine2")).padSwitches,
            (std::vector<int>{SDL_CONTROLLER_BUTTON_A}));

  Panel().Choose(0, true);
  PressKey(engine::Key::J);  // a key for a pad cell
  EXPECT_EQ(Text("Message"), "Nothing changed.");
  Panel().Choose(0, false);
  ASSERT_TRUE(engine::HeadlessInput::PointerDown(0, {5, 5}));
  game.RunFrames(1);
  ASSERT_TRUE(engine::HeadlessInput::PointerUp(0));
  game.RunFrames(1);
  EXPECT_FALSE(Panel().Waiting()) << "a pointer press elsewhere";
  Panel().Choose(0, false);
  // Two frames of 3 seconds make 6, past the five-second wait; one alone would fall short.
  game.RunFrames(2, 3.0f);
  EXPECT_FALSE(Panel().Waiting()) << "nobody pressed anything for five seconds";
  // Row 0 still shows its default keys after all three cancelled waits.
  EXPECT_EQ(Text("Rows/Row/Keys/Label"), "Left, A");
}

}  // namespace
