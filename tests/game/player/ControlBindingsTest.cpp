// The player's controls over the project's: binding with swaps and refusals, kept in the
// preferences, applied at once and again at the next start, damaged entries falling back per button.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "game/player/ControlBindings.h"
#include "tests/support/GameWorld.h"

namespace {

using engine::ButtonBinding;
using engine::Input;
using engine::InputPress;

InputPress KeyPress(SDL_Scancode sc) { return {InputPress::Device::Key, sc}; }
InputPress PadPress(SDL_GameControllerButton b) { return {InputPress::Device::Pad, b}; }

class ControlBindingsTest : public ::testing::Test {
 protected:
  ButtonBinding BindingOf(const char* name) { return input().Binding(Input::FindButton(name)); }
  // Dereferences the current Input without a null check, so call it only while the fixture's game
  // member is alive, as it is throughout a test body.
  static Input& input() { return *Input::Current(); }
  // A restart: the project's bindings, then what the preferences file holds.
  void Restart() {
    // Drops the values held in memory first, so that a binding never written to the file can't
    // pass for a stored one.
    engine::Preferences::Reload();
    // Without this reset the bindings made earlier in the test would still be in force, and the
    // checks after a restart would pass even if nothing had been stored.
    for (const std::string& name : input().ButtonNames()) {
      const engine::InputButton b = Input::FindButton(name);
      (void)input().Rebind(b, input().DefaultBinding(b));
    }
    // Has to come after the loop, which would otherwise put the defaults over the stored bindings.
    ControlBindings::Apply();
  }

  GameWorld game;
};

TEST_F(ControlBindingsTest, AKeyTakenFromAnotherButtonOfItsGroupIsSwappedAndSurvivesARestart) {
  // Space is on "All engines": it gets Engine 1's Left in return. Down stays on "Menu: next".
  const ControlBindings::Result r = ControlBindings::Bind("Engine0", KeyPress(SDL_SCANCODE_SPACE));
  EXPECT_EQ(r.outcome, ControlBindings::Outcome::Swapped);
  EXPECT_EQ(r.other, "EngineAll");
  EXPECT_EQ(ControlBindings::KeysText("Engine0"), "Space, A");
  EXPECT_EQ(ControlBindings::KeysText("EngineAll"), "Left, Up, W");
  // Engine0 gives up the Space it has just gained, so Engine2 now holds Space and Engine0 reads
  // Down, A. Down is on UINext too, but only the button that lost the key is reported.
  EXPECT_EQ(ControlBindings::Bind("Engine0", KeyPress(SDL_SCANCODE_DOWN)).other, "Engine2")
      << "the menu's Down is not in the way";
  EXPECT_EQ(ControlBindings::KeysText("UINext"), "Tab, Down, Right");
  EXPECT_EQ(ControlBindings::Bind("Engine0", KeyPress(SDL_SCANCODE_A)).outcome,
            ControlBindings::Outcome::Swapped)
      << "its own second key changes places";
  EXPECT_EQ(ControlBindings::KeysText("Engine0"), "A, Down");
  // A already stands first after the swap above, so there is nothing to exchange.
  EXPECT_EQ(ControlBindings::Bind("Engine0", KeyPress(SDL_SCANCODE_A)).outcome,
            ControlBindings::Outcome::Unchanged);
  // Pause hands over its Start in return, which is why Engine0 lists Start before X.
  EXPECT_EQ(ControlBindings::Bind("Pause", PadPress(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)).other, "Engine0");
  EXPECT_EQ(ControlBindings::PadText("Engine0"), "Start, X");

  const ButtonBinding engine0 = BindingOf("Engine0");
  // Engine2 was never bound directly, only changed by a swap, so comparing it after the restart
  // shows that both sides of a swap are stored.
  const ButtonBinding engine2 = BindingOf("Engine2");
  Restart();
  EXPECT_EQ(BindingOf("Engine0"), engine0);
  EXPECT_EQ(BindingOf("Engine2"), engine2);
  EXPECT_EQ(ControlBindings::PadText("Pause"), "LB");

  // Applied at once: the new key fires the engine button in the next frame.
  Input::HandleEvent([] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_DOWN;
    return e;
  }());
  // The key event shows in the button state only once a frame has run. Down is the second key of
  // Engine0 here, so this also covers the later slot.
  game.RunFrames(1);
  EXPECT_TRUE(Input::GetButtonDown("Engine0"));
  EXPECT_FALSE(Input::GetButton("Engine2"));

  ControlBindings::ResetToDefaults();
  EXPECT_EQ(ControlBindings::KeysText("Engine0"), "Left, A");
  // A reset of the live bindings alone would pass the check above, but the stored ones would come
  // back here.
  Restart();
  EXPECT_EQ(ControlBindings::KeysText("Engine0"), "Left, A") << "the stored bindings are gone";
}

TEST_F(ControlBindingsTest, ATakeThatWouldLeaveAButtonWithNothingIsRefused) {
  (void)input().Rebind(Input::FindButton("Restart"), {{}, {SDL_CONTROLLER_BUTTON_BACK}});
  (void)input().Rebind(Input::FindButton("Pause"), {{SDL_SCANCODE_ESCAPE}, {}});
  // Pause has no pad button to give in return, so Restart, whose only binding is Back, would end
  // up with neither key nor pad.
  const ControlBindings::Result r = ControlBindings::Bind("Pause", PadPress(SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_EQ(r.outcome, ControlBindings::Outcome::Refused);
  EXPECT_EQ(r.other, "Restart");
  EXPECT_EQ(ControlBindings::PadText("Restart"), "Back");
  EXPECT_EQ(ControlBindings::PadText("Pause"), "-");
  // A refusal must leave the preferences untouched as well as the live bindings, or the refused
  // button would turn up at the next start.
  EXPECT_FALSE(engine::Preferences::HasKey("Controls.Pause.Pad1"));
}

TEST_F(ControlBindingsTest, ADamagedStoredBindingFallsBackForItsButtonAlone) {
  engine::Preferences::SetInts({{"Controls.Engine0.Key1", 9999},  // no such key
                                {"Controls.Engine1.Key1", SDL_SCANCODE_J},
                                {"Controls.Engine2.Pad1", 77},  // no such pad button
                                {"Controls.Restart.Key1", 0},   // nothing at all
                                {"GameSpeed", 75}});
  // Must exist before the restart, since the warnings are logged while the stored bindings are
  // applied.
  engine::LogCapture log;
  Restart();
  // One each for Engine0, Engine2 and Restart; the valid J of Engine1 adds none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Controls.Engine0.Key1"));
  EXPECT_EQ(ControlBindings::KeysText("Engine0"), "Left, A");
  // J is the whole list: a valid stored key replaces the project's keys for that button and is not
  // added to them.
  EXPECT_EQ(ControlBindings::KeysText("Engine1"), "J");
  EXPECT_EQ(ControlBindings::PadText("Engine2"), "Y");
  EXPECT_EQ(ControlBindings::KeysText("Restart"), "R");
  EXPECT_EQ(engine::Preferences::GetInt("GameSpeed"), 75) << "nothing else is lost";
}

}  // namespace
