// Input scripts in the game's level: a few frames of the engine button lift the craft, and a
// recorded session (keys, a finger on the HUD, a pause) played back ends where the session ended.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

namespace {

// A text that fails to parse records a test failure with the parser's message and gives back an
// empty script, so the caller carries on with no input instead of dereferencing an empty optional.
engine::InputScript Parse(const std::string& text) {
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(text, "play.txt", error);
  EXPECT_TRUE(script) << error;
  return script ? std::move(*script) : engine::InputScript{};
}

// Where the character is and how it moves, to the last bit, with the HUD's state and the time.
std::string FinalState(GameWorld& game) {
  PlayerCharacter* character = GameController::Instance()->PlayerCharacter();
  const engine::Transform& t = character->GetTransform();
  const engine::Rigidbody2D& body = *character->GetComponent<engine::Rigidbody2D>();
  std::ostringstream out;
  // Nine significant digits tell any two different finite floats apart, so comparing two of these
  // strings compares the states exactly, with no tolerance.
  out.precision(9);
  out << "frame " << engine::Time::FrameCount() << " at " << t.Position().x << "," << t.Position().y
      << " turned " << t.Rotation().ZDegrees() << " moving " << body.Velocity().x << "," << body.Velocity().y
      << " spin " << body.AngularVelocity() << " scale " << engine::Time::TimeScale() << " paused "
      << game.World().FindByPath("GamePlayHUD/PausePanel")->ActiveSelf();
  return out.str();
}

engine::Vec2 CenterOf(GameWorld& game, const std::string& path) {
  // The layout is refreshed before the rectangle is read, so the centre matches the HUD as it
  // stands at the moment of the call.
  game.World().GetSubsystem<engine::UISystem>()->UpdateLayout();
  return game.World().FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenRect().Center();
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, engine::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // SDL gives finger positions as fractions of the window, so a centre at x = 640 is sent as 0.5.
  e.tfinger.x = at.x / 1280;  // fractions of the 1280x720 picture
  e.tfinger.y = at.y / 720;
  return e;
}

}  // namespace

TEST(ScriptedPlayTest, HoldingTheEngineButtonForAFewFramesLiftsTheCraft) {
  // Each call builds and destroys its own world, so both runs start from a fresh load of the
  // level. The deduced return type copies the position out before the world goes away.
  auto run = [](const char* script) {
    GameWorld game;
    EXPECT_TRUE(game.LoadScene("MainLevel01"));
    if (script) {
      EXPECT_EQ(game.World().GetSubsystem<engine::Input>()->Play(Parse(script)), "");
    }
    game.RunFrames(240);
    return GameController::Instance()->PlayerCharacter()->GetTransform().Position();
  };
  const engine::Vec3 still = run(nullptr);
  // The button is down from frame 60 to frame 66, which leaves 174 of the 240 frames for the craft
  // to move before its position is read.
  const engine::Vec3 hop = run("60 button Engine0 down\n66 button Engine0 up\n");
  // Comparing with the untouched run cancels out whatever the craft does without input. More than
  // half a unit up or to the right counts as a hop.
  EXPECT_TRUE(hop.y > still.y + 0.5f || hop.x > still.x + 0.5f)
      << "still at " << still.x << "," << still.y << ", after the hop at " << hop.x << "," << hop.y;
}

TEST(ScriptedPlayTest, ARecordedSessionPlayedBackEndsInTheSameState) {
  // These strings outlive the block below, which destroys the recorded world before the playback
  // world is built; FinalState finds the character through the one GameController instance.
  std::string recording, recordedState;
  {
    GameWorld game;
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    engine::Input& input = *game.World().GetSubsystem<engine::Input>();
    input.StartRecording();
    const engine::Vec2 fire = CenterOf(game, "GamePlayHUD/EngineButton");
    for (int frame = 1; frame <= 300; ++frame) {
      // A person: the engine key held for a while, a finger on the HUD's button, a pause and a
      // tap on Continue, then the key again.
      if (frame == 20) engine::Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
      if (frame == 45) engine::Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
      if (frame == 90) engine::Input::HandleEvent(FingerEvent(SDL_FINGERDOWN, 5, fire));
      if (frame == 110) engine::Input::HandleEvent(FingerEvent(SDL_FINGERUP, 5, fire));
      if (frame == 150) engine::Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
      if (frame == 151) engine::Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
      if (frame == 190) {
        // The centre is looked up here, while the pause panel is up. Press and release arrive
        // before the same frame, so the recording has to keep both, in order.
        const engine::Vec2 resume = CenterOf(game, "GamePlayHUD/PausePanel/Box/Continue");
        engine::Input::HandleEvent(FingerEvent(SDL_FINGERDOWN, 6, resume));
        engine::Input::HandleEvent(FingerEvent(SDL_FINGERUP, 6, resume));
      }
      if (frame == 220) engine::Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
      if (frame == 260) engine::Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
      game.RunFrames(1);
      if (frame == 170) {
        // Frame 170 lies between Escape at 150 and the tap at 190, so a session that never paused
        // is caught here.
        ASSERT_EQ(engine::Time::TimeScale(), 0) << "Escape paused";
      }
    }
    input.FinishRecording();
    // Going through text puts the writer and the parser under test along with the playback.
    recording = input.Recording()->ToText();
    recordedState = FinalState(game);
  }
  // Without this check both runs could agree while still stuck in the pause.
  EXPECT_NE(recordedState.find("scale 1 paused 0"), std::string::npos)
      << "Continue resumed: " << recordedState;

  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  ASSERT_EQ(game.World().GetSubsystem<engine::Input>()->Play(Parse(recording)), "");
  // The count must equal the 300 frames of the recording loop, because the compared state includes
  // the frame number.
  game.RunFrames(300);
  EXPECT_EQ(FinalState(game), recordedState) << recording;
}
