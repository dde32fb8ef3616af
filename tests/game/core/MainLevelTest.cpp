// The game's own first level: the first character spawns at the start marker and lands, the camera
// follows it, a flight reaches the first checkpoint and Continue starts there, and every zone works.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/JsonIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/HeadlessInput.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

TEST(MainLevel01, Single01SpawnsAtTheMarkerLandsOnTheGroundAndTheCameraFollowsIt) {
  GameWorld game;
  engine::LogCapture log;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(120);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  const auto characters = game.World().FindObjectsOfType<PlayerCharacter>();
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0]->CharacterId(), "Single01");
  EXPECT_EQ(GameController::Instance()->PlayerCharacter(), characters[0]);
  const engine::Vec3 marker = game.World().FindByPath("Start")->GetTransform().Position();
  const engine::Vec3 at = characters[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, marker.x, 0.5f);
  EXPECT_NEAR(at.y, 0.5f, 0.05f) << "resting on the ground's top at y 0";
  const engine::Vec3 camera = game.World().FindByPath("Main Camera")->GetTransform().Position();
  EXPECT_LT(std::hypot(camera.x - at.x, camera.y - at.y), 4.0f);
  EXPECT_EQ(camera.z, -10.0f);
}

namespace {

std::optional<GameSaveData> SavedIn(const std::string& dataDir) {
  const auto text = engine::Files::ReadAll(dataDir + "/GameSave.json");
  if (!text) return std::nullopt;
  GameSaveData record;
  std::string error;
  EXPECT_TRUE(engine::ReadJson(*text, record, {.strict = false}, error)) << error;
  return record;
}

// Four hops on the first engine, 25 frames apart, from frame 60 on; then the player lets the
// checkpoint pull the craft in.
void FlyForward(GameWorld& game, int frames) {
  for (int f = 0; f < frames; ++f) {
    if (f >= 60 && f <= 135 && (f - 60) % 25 == 0) engine::HeadlessInput::PressButton("Engine0");
    game.RunFrames(1);
  }
}

}  // namespace

TEST(MainLevel01, ANewGameFlownIntoTheFirstCheckpointThroughATokenContinuesFromThere) {
  std::string saveText;
  {
    GameWorld game;
    ASSERT_TRUE(game.LoadScene("Menu"));
    GameInstance::Instance()->StartNewGame();
    game.RunFrames(1);
    ASSERT_EQ(game.World().ActiveSceneName(), "MainLevel01");
    FlyForward(game, 240);
    const auto saved = SavedIn(game.DataDir());
    ASSERT_TRUE(saved && saved->HasValidSave()) << "the flight reached the first checkpoint";
    EXPECT_EQ(saved->savedPlayerCharacterId, "Single01");
    EXPECT_TRUE(
        Near(saved->savedPosition, game.World().FindByPath("CheckPoint 1")->GetTransform().Position()));
    EXPECT_EQ(saved->tokenNumber, 1);
    EXPECT_FALSE(game.World().FindByPath("Token 1")->ActiveSelf());
    saveText = *engine::Files::ReadAll(game.DataDir() + "/GameSave.json");
  }  // quit

  GameWorld game;
  ASSERT_TRUE(engine::Files::WriteAll(game.DataDir() + "/GameSave.json", saveText).ok);
  ASSERT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartSavedGame();
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  ASSERT_NE(controller.PlayerCharacter(), nullptr);
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {3, 1.5f, 0}, 0.05f));
  EXPECT_EQ(controller.Token(), 1);
  EXPECT_FALSE(game.World().FindByPath("Token 1")->ActiveSelf());
  EXPECT_TRUE(game.World().FindByPath("Token 2")->ActiveSelf());
}

TEST(MainLevel01, EachZoneWorksWhenTheCharacterIsInIt) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  // Carries the character into a zone's middle and gives the physics two steps there.
  auto visit = [&](const char* zone) {
    SCOPED_TRACE(zone);
    const engine::Vec3 at = game.World().FindByPath(zone)->GetTransform().Position();
    controller.PlayerCharacter()->GetTransform().SetPosition({at.x, at.y, 0});
    game.World().RunFrame(engine::Time::FixedDeltaTime());
    game.World().RunFrame(engine::Time::FixedDeltaTime());
  };
  visit("Token 2");
  visit("Token 3");
  EXPECT_EQ(controller.Token(), 2);
  visit("Chapter 1");
  EXPECT_EQ(controller.CurrentChapterIndex(), 1);
  visit("Switch to Double01");
  EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Double01");
  visit("CheckPoint 2");
  game.RunFrames(120);  // pulled onto the flag, then saved
  const auto saved = SavedIn(game.DataDir());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->savedPlayerCharacterId, "Double01");
  EXPECT_EQ(saved->tokenNumber, 2);
  EXPECT_EQ(saved->chapter, 1);
  visit("Pit");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the lose panel is up";
  engine::Time::SetTimeScale(1);
}
