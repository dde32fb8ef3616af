// The pilot in real runs: a quit after the second checkpoint and a Continue give the state of the
// run that played on through it (on the developer level and on the real one, each through its own
// menu); a pause on the way (the pilot's own, or the game's when the window loses the focus), closed
// with the panel's Continue, lets the run go on to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/pilot/Pilot.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CollectableToken.h"
#include "game/save/GameSave.h"
#include "game/ui/GamePlayUI.h"
#include "tests/support/GameWorld.h"

namespace {

struct LevelState {
  engine::Vec3 position;
  int token = 0;
  int chapter = 0;
  std::string character;
  std::vector<std::string> sparksLeft;  // tokens still in the level, by name
};

LevelState Read() {
  LevelState s;
  const GameController* controller = GameController::Instance();
  if (!controller || !controller->PlayerCharacter()) return s;
  s.position = controller->PlayerCharacter()->GetTransform().Position();
  s.token = controller->Token();
  s.chapter = controller->CurrentChapterIndex();
  s.character = controller->PlayerCharacter()->CharacterId();
  for (const CollectableToken* t : engine::World::Get().FindObjectsOfType<CollectableToken>())
    s.sparksLeft.push_back(t->GetGameObject().Name());
  std::sort(s.sparksLeft.begin(), s.sparksLeft.end());
  return s;
}

const GameSaveData& Record() { return *GameInstance::Instance()->GameSave()->CurrentValue(); }

}  // namespace

struct ContinueCase {
  const char* menu;
  float secondCheckpointX;  // the first checkpoint sits well before it
  const char* character;    // who flies there
  int tokens;               // sparks collected before it
};

class PilotContinueTest : public testing::TestWithParam<ContinueCase> {};

INSTANTIATE_TEST_SUITE_P(Levels, PilotContinueTest,
                         testing::Values(ContinueCase{"dev/DevPilotMenu", 30, "Double01", 2},
                                         ContinueCase{"Menu", 52, "Single01", 2}),
                         [](const testing::TestParamInfo<ContinueCase>& param) {
                           const std::string menu = param.param.menu;
                           return menu.substr(menu.rfind('/') + 1);  // a test name has no '/'
                         });

TEST_P(PilotContinueTest, ContinueAfterTheSecondCheckpointGivesTheStateOfTheRunThatPlayedOn) {
  const ContinueCase& c = GetParam();
  LevelState atSave;
  std::string savedBytes;
  {
    GameWorld game;
    game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
    engine::Random::InitState(1);  // the level draws random numbers (effects); one flight, every run
    Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
    ASSERT_TRUE(game.LoadScene(c.menu));
    GameInstance::Instance()->StartNewGame();
    pilot.Engage(Pilot::Settings{});
    // Fly until the second checkpoint has written the save, reading the run at that frame.
    bool second = false;
    for (int frame = 0; frame < 3 * 60 * 60 && !second; ++frame) {
      game.RunFrames(1);
      ASSERT_EQ(pilot.Result(), Pilot::Outcome::Flying) << pilot.Line();
      second = Record().HasValidSave() && Record().savedPosition.x > c.secondCheckpointX - 5;
      if (second) atSave = Read();
    }
    ASSERT_TRUE(second) << "the pilot never reached the second checkpoint";
    // The run played on through the checkpoint; the save is what it was at the checkpoint.
    game.RunFrames(120);
    EXPECT_GT(Read().position.x, atSave.position.x);
    // The character was drawn onto the checkpoint before it saved.
    EXPECT_NEAR(atSave.position.x, Record().savedPosition.x, 0.1f);
    const std::string saveFile = GameInstance::Instance()->GameSave()->GetFullFilePath();
    engine::BackgroundWriter::Shared().Drain();  // the bytes of the checkpoint's save are on disk
    ASSERT_TRUE(std::filesystem::exists(saveFile));
    // Kept in memory, not in a shared temp folder: the cases of this table may run side by side.
    std::ifstream in(saveFile, std::ios::binary);
    savedBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(atSave.character, c.character);
  EXPECT_EQ(atSave.token, c.tokens);
  EXPECT_NEAR(atSave.position.x, c.secondCheckpointX, 1.0f);

  // A new process' worth of world: the menu, the saved file, Continue.
  GameWorld game;
  ASSERT_TRUE(game.LoadScene(c.menu));
  const std::string target = GameInstance::Instance()->GameSave()->GetFullFilePath();
  std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  ASSERT_FALSE(savedBytes.empty());
  std::ofstream(target, std::ios::binary | std::ios::trunc) << savedBytes;
  GameInstance::Instance()->GameSave()->Load();
  GameInstance::Instance()->StartSavedGame();
  game.RunFrames(3);
  const LevelState continued = Read();
  EXPECT_NEAR(continued.position.x, atSave.position.x, 0.1f);
  EXPECT_NEAR(continued.position.y, atSave.position.y, 0.1f);
  EXPECT_EQ(continued.token, atSave.token);
  EXPECT_EQ(continued.chapter, atSave.chapter);
  EXPECT_EQ(continued.character, atSave.character);
  EXPECT_EQ(continued.sparksLeft, atSave.sparksLeft);
}

// Who opens the pause panel: the pilot's own Escape after a waypoint, or the game when the window
// loses the focus in flight (raised as the window backend raises it). Either way the pilot lets go,
// looks at the panel, tabs to its Continue, presses Return and flies on.
struct PauseCase {
  const char* name;
  int pauseAfterOrder;  // the pilot's own pause; -1 none
  int focusLostAt;      // frame of the focus loss; -1 none
};

class PilotPauseTest : public testing::TestWithParam<PauseCase> {};

INSTANTIATE_TEST_SUITE_P(Openers, PilotPauseTest,
                         testing::Values(PauseCase{"PilotsEscape", 20, -1},
                                         PauseCase{"WindowLosesFocus", -1, 300}),
                         [](const testing::TestParamInfo<PauseCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_P(PilotPauseTest, ThePanelIsClosedWithTheKeyboardAndTheRunReachesTheEnd) {
  GameWorld game;
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Random::InitState(1);
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  ASSERT_TRUE(game.LoadScene("dev/DevPilot"));
  Pilot::Settings settings;
  settings.pauseAfterOrder = GetParam().pauseAfterOrder;
  pilot.Engage(settings);

  int pausedFrames = 0;
  int closings = 0;
  bool wasShown = false;
  engine::Vec3 atPause;
  for (int frame = 0; frame < 60 * 120 && pilot.Engaged(); ++frame) {
    if (frame == GetParam().focusLostAt) {
      ASSERT_FALSE(GamePlayUI::Instance()->pausePanelRef->ActiveInHierarchy());
      engine::Window::ReportFocus(false);
    }
    // Back a moment later: the game stays paused until Continue.
    if (GetParam().focusLostAt >= 0 && frame == GetParam().focusLostAt + 20)
      engine::Window::ReportFocus(true);
    game.RunFrames(1);
    const GamePlayUI* hud = GamePlayUI::Instance();
    ASSERT_TRUE(hud && hud->pausePanelRef);
    const PlayerCharacter* character = GameController::Instance()->PlayerCharacter();
    ASSERT_NE(character, nullptr);
    const bool shown = hud->pausePanelRef->ActiveInHierarchy();
    // A panel the focus loss put up is there before the pilot's input step of that frame, so its
    // hands come off in the next one, as they do for anything it sees.
    const bool firstSight = shown && !wasShown && GetParam().focusLostAt >= 0;
    if ((shown || wasShown) && !firstSight) {
      // Over the panel and on the frame it closes, no engine button is held.
      for (const std::string& button : character->GetComponent<CharacterInput>()->ShootButtons())
        EXPECT_FALSE(engine::Input::GetButton(button)) << button << " held at frame " << frame;
    }
    if (shown) {
      if (!wasShown) atPause = character->GetTransform().Position();
      ++pausedFrames;
      EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
      EXPECT_EQ(character->GetTransform().Position().x, atPause.x) << "the craft moved while paused";
      EXPECT_EQ(character->GetTransform().Position().y, atPause.y) << "the craft moved while paused";
    } else if (wasShown) {
      ++closings;
      EXPECT_EQ(engine::Time::TimeScale(), GameSettings::PlaySpeed());
    }
    wasShown = shown;
  }
  EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
  EXPECT_EQ(closings, 1);
  // The panel was looked at for about a second of wall clock.
  EXPECT_GE(pausedFrames, 60);
  EXPECT_LT(pausedFrames, 120);
}
