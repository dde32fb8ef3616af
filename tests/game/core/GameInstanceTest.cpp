// The game instance with the game's own scenes and save asset: which record it wakes with, that it
// alone survives into the level, New Game's write before the level loads, and refused creation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RegisterAllTypes.h"
#include "engine/core/World.h"
#include "engine/data/JsonIO.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/GameInstance.h"
#include "tests/support/GameWorld.h"
#include "tests/support/PlatformTempDir.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Drives GameInstance through scene loads and checks it against two other places: the record held
// in memory by its GameSave, and GameSave.json in a temporary folder. Progress() supplies a record
// unlike the default, so a real load can be told from a fallback. LoadSceneNow has its scene in
// place on return, while a load requested by StartNewGame, StartSavedGame or LoadScene waits for
// the next RunFrame. Checks placed between the request and that frame therefore see the old scene
// with the new state.
constexpr float kFrame = 1.0f / 60.0f;

// The rotation is a quaternion for 45 degrees about z: sin(22.5°) = 0.3826834 and cos(22.5°) =
// 0.9238795.
GameSaveData Progress() {
  GameSaveData d;
  d.savedPosition = {80.5f, 4.25f, 1.0f};
  d.savedRotation = {0, 0, 0.3826834f, 0.9238795f};
  d.savedPlayerCharacterId = "Double01";
  d.tokenNumber = 12;
  d.chapter = 2;
  d.occuredEvents = {"7d1f0c52-3b8e-4d5a-9c61-2f4e8a0b9c13"};
  return d;
}

class GameInstanceTest : public ::testing::Test {
 protected:
  // The game's own world, with saves in this test's folder.
  GameInstanceTest() : world(game.World()) {
    // The game's scenes hold every kind of component.
    EXPECT_TRUE(RegisterAllTypes());
    // Set in the body, after the game member is built, so that saves go to dir and not to the
    // GameWorld's own data folder.
    engine::Paths::SetPersistentDataPath(dir.Path());
  }

  std::string SaveFile() const { return dir / "GameSave.json"; }
  // A failed ASSERT leaves only this helper; the calling test is marked failed but carries on.
  void WriteSave(GameSaveData record) const {
    ASSERT_TRUE(engine::Files::WriteAll(SaveFile(), engine::WriteJson(record, {})).ok);
  }
  // Without a readable file this returns a default record, which could pass for a reset save; the
  // EXPECT has failed the test by then. The && keeps an empty text from being dereferenced.
  GameSaveData ReadSaveFile() const {
    GameSaveData record;
    std::string error;
    const auto text = engine::Files::ReadAll(SaveFile());
    EXPECT_TRUE(text && engine::ReadJson(*text, record, {.strict = false}, error)) << error;
    return record;
  }
  // Nothing is checked on the way to the value, so call it only once a scene has registered an
  // instance.
  static const GameSaveData& Record() { return *GameInstance::Instance()->GameSave()->CurrentValue(); }

  // Members are destroyed in reverse order, so the game goes down while its save folder still
  // exists.
  PlatformTempDir dir;
  GameWorld game;
  engine::World& world;
};

TEST_F(GameInstanceTest, EitherSceneOpensFirstWithTheRecordOfTheSaveFileOrTheDefault) {
  for (const char* scene : {"Menu", "MainLevel01"}) {
    for (const bool withFile : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (withFile ? " with a save file" : " without a save file"));
      // Clears what an earlier pass left; removing a file that does not exist is no error.
      std::filesystem::remove(SaveFile());
      if (withFile) WriteSave(Progress());

      GameWorld fresh;
      engine::World& opened = fresh.World();
      // The new GameWorld comes with its own data folder, so the path has to be pointed at dir
      // again before the scene loads.
      engine::Paths::SetPersistentDataPath(dir.Path());
      LogCapture log;
      ASSERT_TRUE(opened.LoadSceneNow(scene));
      for (int i = 0; i < 5; ++i) opened.RunFrame(kFrame);

      ASSERT_TRUE(GameInstance::HasInstance());
      GameInstance* instance = GameInstance::Instance();
      EXPECT_TRUE(instance->GetGameObject().SurvivesSceneLoad());
      EXPECT_EQ(instance->StartLevelMode(), StartLevelMode::None);
      EXPECT_NE(instance->BGMManager(), nullptr);
      ASSERT_NE(instance->GameSave(), nullptr);
      EXPECT_EQ(Record(), withFile ? Progress() : GameSaveData{});
      // Compares two bools: the message must appear without a file and must be absent with one.
      EXPECT_EQ(log.Contains(LogLevel::Info, "Save File Not Exist." + SaveFile() + ", use default value"),
                !withFile);
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
  }
}

TEST_F(GameInstanceTest, TheLevelsOwnInstanceDestroysItselfAndNeverLoadsTheSave) {
  WriteSave(Progress());
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.RunFrame(kFrame);
  GameInstance* menuInstance = GameInstance::Instance();
  BGMManager* music = menuInstance->BGMManager();

  // Were the level's copy to load, it would find no file and bring back the default record.
  std::filesystem::remove(SaveFile());
  // A value found in neither the file (12) nor the default record, so finding 42 later proves that
  // nothing was loaded again.
  menuInstance->GameSave()->CurrentValue()->tokenNumber = 42;

  LogCapture log;
  // Only requests the level; the next RunFrame performs the load.
  menuInstance->StartSavedGame();
  world.RunFrame(kFrame);
  ASSERT_EQ(world.ActiveSceneName(), "MainLevel01");
  world.RunFrame(kFrame);  // the copy's destroy is applied at the end of a frame

  EXPECT_EQ(world.FindObjectsOfType<GameInstance>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<BGMManager>().size(), 1u);
  EXPECT_EQ(GameInstance::Instance(), menuInstance);
  EXPECT_EQ(menuInstance->BGMManager(), music) << "the music manager came along with the instance";
  EXPECT_EQ(menuInstance->StartLevelMode(), StartLevelMode::ContinueSavedGame);
  EXPECT_EQ(Record().tokenNumber, 42);
  EXPECT_FALSE(log.Contains("Save File Not Exist."));
  EXPECT_FALSE(engine::Files::Exists(SaveFile())) << "nothing was written either";
}

// The file is read back before any frame has run, which pins the write to StartNewGame itself and
// not to the level's start.
TEST_F(GameInstanceTest, NewGameWritesTheResetRecordBeforeTheLevelLoads) {
  WriteSave(Progress());
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.RunFrame(kFrame);
  GameInstance* instance = GameInstance::Instance();
  ASSERT_EQ(Record(), Progress());

  instance->StartNewGame();
  EXPECT_EQ(instance->StartLevelMode(), StartLevelMode::NewGame);
  EXPECT_TRUE(world.SceneLoadPending());
  EXPECT_EQ(world.ActiveSceneName(), "Menu") << "the level loads only at the end of the frame";
  EXPECT_EQ(ReadSaveFile(), GameSaveData{}) << "the reset record is on disk already";
  EXPECT_EQ(Record(), GameSaveData{});

  world.RunFrame(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "MainLevel01");

  // Back to the menu and Continue in the same run: the level starts from the reset record.
  world.LoadScene("Menu");
  world.RunFrame(kFrame);
  instance->StartSavedGame();
  world.RunFrame(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "MainLevel01");
  EXPECT_EQ(instance->StartLevelMode(), StartLevelMode::ContinueSavedGame);
  EXPECT_EQ(Record(), GameSaveData{});
}

TEST_F(GameInstanceTest, NewGameStartsEvenWhenTheSaveCannotBeWritten) {
  std::filesystem::create_directory(SaveFile());  // the save's place is taken by a folder
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.RunFrame(kFrame);
  GameInstance* instance = GameInstance::Instance();
  // Gives the record progress to lose, so the final check shows that the reset happens although
  // the write fails.
  instance->GameSave()->CurrentValue() = Progress();

  LogCapture log;
  EXPECT_FALSE(instance->SaveToFile());
  EXPECT_TRUE(log.Contains(LogLevel::Error, SaveFile()));
  // Drops the error of the direct SaveToFile call, so the one expected next can only come from
  // StartNewGame's own attempt.
  log.Clear();

  instance->StartNewGame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, SaveFile()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not saved"));
  world.RunFrame(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "MainLevel01");
  EXPECT_EQ(instance->StartLevelMode(), StartLevelMode::NewGame);
  EXPECT_EQ(Record(), GameSaveData{});
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile()));
}

TEST_F(GameInstanceTest, SaveToFileWritesTheRecordInMemory) {
  ASSERT_TRUE(world.LoadSceneNow("MainLevel01"));
  GameInstance* instance = GameInstance::Instance();
  // With no file after loading, the one read below must come from SaveToFile.
  ASSERT_FALSE(engine::Files::Exists(SaveFile()));
  instance->GameSave()->CurrentValue() = Progress();
  EXPECT_TRUE(instance->SaveToFile());
  EXPECT_EQ(ReadSaveFile(), Progress());
}

// No scene is loaded, so Instance() finds nothing registered. HasInstance() is asked before the
// entries are counted, so the single line also shows that asking logs nothing.
TEST_F(GameInstanceTest, ReadingTheInstanceWithNoneRegisteredIsRefused) {
  LogCapture log;
  EXPECT_EQ(GameInstance::Instance(), nullptr);
  EXPECT_FALSE(GameInstance::HasInstance());
  // The one error line and nothing before it (the refused temporary loads no save).
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].text, "GameInstance is not allowed to create on demand! Destroy it!");
  // The refused object is still waiting to be destroyed; a frame has to end before the count can
  // reach zero.
  world.RunFrame(kFrame);
  EXPECT_EQ(world.ObjectCount(), 0u) << "the refused object is destroyed";
}

}  // namespace
