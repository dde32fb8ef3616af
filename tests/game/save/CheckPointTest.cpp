// Checkpoints and tokens in a small fixture level (tests/fixtures/level/scenes/Progress.json): the
// pull onto the checkpoint's pose and the save it ends with, failures during a pull, and tokens
// that stay collected once saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonIO.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CheckPoint.h"
#include "game/save/CollectableToken.h"
#include "game/save/SaveEventsManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

namespace {

constexpr float k60 = 1.0f / 60.0f;

// Counts the two hooks around a save, which shows whether a failed write stops before the second
// one.
class CountingCheckPoint final : public CheckPoint {
 public:
  int before = 0, after = 0;

 protected:
  void BeforeSave() override { ++before; }
  void AfterSave() override { ++after; }
};

class CheckPointTest : public ::testing::Test {
 protected:
  CheckPointTest() {
    EXPECT_TRUE(game.LoadScene("Progress"));
    game.RunFrames(1);
    checkPoint = game.World().FindByPath("Check")->GetComponent<CheckPoint>();
  }
  PlayerCharacter& Character() { return *GameController::Instance()->PlayerCharacter(); }
  engine::Rigidbody2D& Body() { return *Character().GetComponent<engine::Rigidbody2D>(); }
  // Puts the character at rest at a pose and runs one physics step, in which it enters the zone.
  void EnterAt(engine::Vec2 at, float degrees = 0) {
    Character().GetTransform().SetPositionAndRotation({at.x, at.y, 0}, engine::Quat::FromZ(degrees));
    Body().SetVelocity({});
    Body().SetAngularVelocity(0);
    game.World().RunFrame(engine::Time::FixedDeltaTime());
  }
  [[nodiscard]] std::string SaveFile() const { return game.DataDir() + "/GameSave.json"; }
  // The file as it is once the saves asked so far are on disk.
  [[nodiscard]] std::optional<GameSaveData> Saved() const {
    engine::BackgroundWriter::Shared().Drain();
    const auto text = engine::Files::ReadAll(SaveFile());
    if (!text) return std::nullopt;
    GameSaveData record;
    std::string error;
    EXPECT_TRUE(engine::ReadJson(*text, record, {.strict = false}, error)) << error;
    return record;
  }
  // Degrees between the character's turn and the checkpoint's 30.
  [[nodiscard]] float TurnLeft() { return std::fabs(Character().GetTransform().Rotation().ZDegrees() - 30); }
  [[nodiscard]] float Gap() {
    const engine::Vec3 a = Character().GetTransform().Position();
    return std::hypot(a.x - 20, a.y - 5);
  }

  GameWorld game{NOZZLE_TEST_FIXTURES "/level"};
  CheckPoint* checkPoint = nullptr;
  static constexpr float pullSpeedP = 2, pullSpeedR = 180;  // the checkpoint's defaults
};

TEST_F(CheckPointTest, WithoutPullTheEntrySavesTheCheckpointsPoseWhereverTheCharacterIs) {
  checkPoint->doPull = false;
  GameController::Instance()->SetToken(7);
  EnterAt({22, 3});
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->savedPlayerCharacterId, "Falling");
  EXPECT_TRUE(Near(saved->savedPosition, {20, 5, 0}));
  EXPECT_TRUE(SameRotation(saved->savedRotation, engine::Quat::FromZ(30)));
  EXPECT_EQ(saved->tokenNumber, 7);
  EXPECT_EQ(saved->chapter, 1);
  EXPECT_EQ(saved->occuredEvents, (std::vector<std::string>{"token-1"}));
  // Only x is compared, because gravity may already have moved the character in y during the step.
  EXPECT_NEAR(Character().GetTransform().Position().x, 22, 1e-4f) << "not pulled";
}

TEST_F(CheckPointTest, ACharacterArrivingOnThePoseIsSavedInTheFirstStep) {
  EnterAt({20, 5}, 30);
  EXPECT_TRUE(Saved());
}

TEST_F(CheckPointTest, EachPullingFrameMovesAThirtiethOfAUnitAndDampsTheVelocityBy095) {
  EnterAt({18, 5}, 30);
  ASSERT_FALSE(Saved());
  // The first pull is made inside the entry, with the physics step's delta.
  EXPECT_NEAR(2 - Gap(), pullSpeedP * engine::Time::FixedDeltaTime(), 1e-4f) << "pulled in the entry";
  EXPECT_EQ(Body().GravityScale(), 0.0f) << "held weightless while pulled";
  float gap = Gap();
  for (int i = 0; i < 10; ++i) {
    game.World().RunFrame(k60);
    EXPECT_NEAR(gap - Gap(), 1.0f / 30, 1e-4f) << i;
    gap = Gap();
  }
  // A body still moving when pulled keeps 0.95 of its speed per pulling frame.
  Body().SetVelocity({0, 0.6f});
  Body().SetAngularVelocity(40);
  for (int i = 1; i <= 5; ++i) {
    game.World().RunFrame(k60);
    EXPECT_NEAR(Body().Velocity().y, 0.6f * std::pow(0.95f, static_cast<float>(i)), 1e-5f);
    EXPECT_NEAR(Body().AngularVelocity(), 40 * std::pow(0.95f, static_cast<float>(i)), 1e-3f);
  }
}

// On the spot but turned 90 degrees away: each pulling frame turns it pullSpeedR x delta degrees,
// the first inside the entry, and it is saved once the turn is within the threshold.
TEST_F(CheckPointTest, EachPullingFrameTurnsThreeDegreesUntilTheCheckpointsRotation) {
  EnterAt({20, 5}, 120);
  EXPECT_NEAR(TurnLeft(), 90 - pullSpeedR * engine::Time::FixedDeltaTime(), 1e-3f) << "turned in the entry";
  float left = TurnLeft();
  int frames = 0;
  while (!Saved() && frames < 100) {
    game.World().RunFrame(k60);
    ++frames;
    if (left > pullSpeedR * k60) {
      EXPECT_NEAR(left - TurnLeft(), pullSpeedR * k60, 1e-3f) << "frame " << frames;
    }
    left = TurnLeft();
  }
  // 86.4 degrees at 3 a frame: 29 pulling frames, then the arrival test of the 30th saves.
  EXPECT_EQ(frames, 30);
  EXPECT_LT(TurnLeft(), CheckPoint::Threshold);
}

TEST_F(CheckPointTest, APullFromBelowArrivesAndSavesAt30And60FramesPerSecond) {
  for (const float frame : {1.0f / 30, k60}) {
    SCOPED_TRACE(frame);
    // A file left by the first frame rate would end the second run's loop at once.
    std::filesystem::remove(SaveFile());
    EnterAt({20, 2.5f});
    int frames = 0;
    // At 60 frames per second 2.5 units take about 75 frames of a thirtieth each; the limit of 300
    // just keeps a pull that never arrives from hanging the test.
    while (!Saved() && frames < 300) {
      game.World().RunFrame(frame);
      ++frames;
    }
    EXPECT_TRUE(Saved()) << "the pull reached the checkpoint";
    EXPECT_LT(Gap(), CheckPoint::Threshold + 0.01f);
    EXPECT_EQ(Body().GravityScale(), 1.0f) << "its own gravity is back after the save";
    // A new pull needs a new entry, and a move within the zone would not give one.
    Character().GetTransform().SetPosition({0, -30, 0});  // out of the zone for the next run
    game.World().RunFrame(engine::Time::FixedDeltaTime());
  }
}

TEST_F(CheckPointTest, WhileTimeStandsStillThePullDampsButDoesNotMove) {
  EnterAt({18, 5}, 30);
  Body().SetVelocity({0, 1});
  engine::Time::SetTimeScale(0);
  // Taken after the entry, whose own frame ran at normal time and may have moved the character.
  const engine::Vec3 at = Character().GetTransform().Position();
  for (int i = 1; i <= 5; ++i) {
    game.World().RunFrame(k60);
    // The damping counts frames, not seconds: after five frames 0.95^5, about 0.774, of the speed
    // is left although no game time has passed.
    EXPECT_NEAR(Body().Velocity().y, std::pow(0.95f, static_cast<float>(i)), 1e-5f);
  }
  EXPECT_TRUE(Near(Character().GetTransform().Position(), at));
  // The scale is static state, so it is put back before another test can run with it.
  engine::Time::SetTimeScale(1);
}

TEST_F(CheckPointTest, ASaveThatCannotBeWrittenSkipsAfterSaveKeepsTheRecordAndTheNextEntryTriesAgain) {
  engine::TypeRegistry::Get().Component<CountingCheckPoint>("CountingCheckPoint");
  engine::GameObject& zone = game.World().CreateObject("Counting");
  zone.GetTransform().SetPosition({-40, 0, 0});
  zone.AddComponent<engine::BoxCollider2D>().SetSize({4, 4});
  zone.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto& counting = zone.AddComponent<CountingCheckPoint>();
  counting.doPull = false;
  std::filesystem::remove_all(game.DataDir());
  engine::LogCapture log;
  EnterAt({-40, 0});
  // The write leaves the frame; its failure is told once it is over, and AfterSave never runs.
  engine::BackgroundWriter::Shared().Drain();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write the save file"));
  game.World().RunFrame(k60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CheckPoint \"Counting\": the game was not saved"));
  EXPECT_TRUE(GameInstance::Instance()->SavePending()) << "the file is older than the record";
  EXPECT_EQ(counting.before, 1);
  EXPECT_EQ(counting.after, 0);
  EXPECT_TRUE(Near(GameInstance::Instance()->GameSave()->CurrentValue()->savedPosition, {-40, 0, 0}));

  std::filesystem::create_directories(game.DataDir());
  EnterAt({0, -30});  // out
  EnterAt({-40, 0});  // and in again
  EXPECT_TRUE(Saved());
  game.World().RunFrame(k60);
  EXPECT_EQ(counting.after, 1);
  EXPECT_FALSE(GameInstance::Instance()->SavePending());
}

// While the saves stay in memory (the menu's demo) a checkpoint has no disk to wait for: AfterSave
// runs at once, no file is written and nothing is reported.
TEST_F(CheckPointTest, ASaveKeptInMemoryRunsAfterSaveWithoutAFile) {
  engine::TypeRegistry::Get().Component<CountingCheckPoint>("CountingCheckPoint");
  engine::GameObject& zone = game.World().CreateObject("Counting");
  zone.GetTransform().SetPosition({-40, 0, 0});
  zone.AddComponent<engine::BoxCollider2D>().SetSize({4, 4});
  zone.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto& counting = zone.AddComponent<CountingCheckPoint>();
  counting.doPull = false;
  std::filesystem::remove(SaveFile());
  engine::Paths::SetPersistentDataInMemory(true);
  engine::LogCapture log;
  EnterAt({-40, 0});
  engine::Paths::SetPersistentDataInMemory(false);
  EXPECT_EQ(counting.after, 1);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CheckPointTest, ACharacterGoneDuringThePullEndsItWithoutASaveOrAnError) {
  EnterAt({18, 5});
  engine::LogCapture log;
  game.World().Destroy(Character().GetGameObject());
  // Long enough for the pull to meet the missing character, which leaves at the end of the first
  // of these frames.
  game.RunFrames(30);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CheckPointTest, ACharacterReplacedDuringThePullIsNotSavedByIt) {
  EnterAt({18, 5});
  GameController::Instance()->SwitchCharacterImmediately("Single");
  game.RunFrames(90);
  // The new character entered at the old one's place and got its own pull.
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  // A save made by the old character's pull would carry the id "Falling".
  EXPECT_EQ(saved->savedPlayerCharacterId, "Single");
}

// A player who keeps tapping through the flag, as people do, takes the keeper back at the first
// shot: it saves there and then, and the keeper has its weight again instead of floating off.
TEST_F(CheckPointTest, AKeeperFiredThroughThePullIsSavedAtOnceAndFallsAgain) {
  GameController::Instance()->SwitchCharacterImmediately("Firing");
  game.RunFrames(30);  // the new keeper's engine is ready to fire
  EnterAt({18, 5});
  ASSERT_EQ(Body().GravityScale(), 0.0f) << "pulled";
  ASSERT_FALSE(Saved());
  constexpr int kBeat = 27;  // a tap every 0.45 s, for three seconds
  for (int frame = 0; frame < 180; ++frame) {
    if (frame % kBeat == 0) Character().TryShootAll();
    game.World().RunFrame(k60);
    if (frame == 1) {
      EXPECT_EQ(Body().GravityScale(), 1.0f) << "its own gravity is back after the first shot";
      const auto saved = Saved();
      ASSERT_TRUE(saved) << "the flag was reached, so it saved";
      EXPECT_EQ(saved->savedPlayerCharacterId, "Firing");
      EXPECT_TRUE(Near(saved->savedPosition, {20, 5, 0})) << "the checkpoint's pose, not the keeper's";
    }
  }
  EXPECT_EQ(Body().GravityScale(), 1.0f);
  game.RunFrames(90);
  EXPECT_LT(Character().GetTransform().Position().y, 5 - 3.0f) << "it came down";
  EXPECT_LT(Body().Velocity().y, -3.0f);
}

// Something other than the player that holds the keeper off the flag (here its speed, set anew
// every frame) cannot keep it weightless for ever either.
TEST_F(CheckPointTest, APullThatCannotArriveSavesAfterItsLongestTimeAndGivesTheWeightBack) {
  EnterAt({18, 5});
  const int longest = static_cast<int>(CheckPoint::kLongestPull * 60);
  for (int frame = 0; frame < longest + 6; ++frame) {
    Body().SetVelocity({0, 3});
    game.World().RunFrame(k60);
    if (frame == longest - 6) {
      EXPECT_EQ(Body().GravityScale(), 0.0f) << "still pulled";
      EXPECT_FALSE(Saved());
    }
  }
  EXPECT_GT(Gap(), 1.0f) << "it never arrived";
  EXPECT_EQ(Body().GravityScale(), 1.0f);
  EXPECT_TRUE(Saved());
}

TEST_F(CheckPointTest, ATokenCountsOncePlaysAtTheCameraAndRecordsItsEvent) {
  auto* coin = game.World().FindByPath("Coin")->GetComponent<CollectableToken>();
  std::vector<int32_t> deltas;
  GameController::Instance()->tokenCountChanged.Add([&](int32_t d) { deltas.push_back(d); });
  auto* silent = engine::Audio::Current()->Silent();
  // Drops sounds played since the level loaded, so the single record below can only be the coin's.
  silent->ClearRecords();
  coin->Collect();
  coin->Collect();  // a second collider of the same character in the same step
  EXPECT_EQ(deltas, (std::vector<int32_t>{1}));
  // The default record starts with 2 tokens, and the repeated call adds nothing to the 1
  // collected.
  EXPECT_EQ(GameController::Instance()->Token(), 3);
  ASSERT_EQ(silent->Records().size(), 1u);
  EXPECT_EQ(silent->Records()[0].clip, "audio/Coin.wav");
  EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
  EXPECT_FALSE(coin->GetComponent<engine::Collider2D>()->Enabled());
  EXPECT_TRUE(SaveEventsManager::Instance().CheckEventOccured("coin-1"));
}

TEST_F(CheckPointTest, ATokenAtTheLargestCountKeepsItAndCountsNothingMore) {
  GameController& controller = *GameController::Instance();
  controller.SetToken(std::numeric_limits<int32_t>::max());
  std::vector<int32_t> deltas;
  controller.tokenCountChanged.Add([&](int32_t d) { deltas.push_back(d); });
  game.World().FindByPath("Coin")->GetComponent<CollectableToken>()->Collect();
  EXPECT_EQ(controller.Token(), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(deltas.empty());
  EXPECT_TRUE(SaveEventsManager::Instance().CheckEventOccured("coin-1")) << "still collected";
}

TEST_F(CheckPointTest, ACollectedTokenStaysCollectedAfterASaveAndAContinueButNotWithoutASave) {
  game.World().FindByPath("Coin")->GetComponent<CollectableToken>()->Collect();
  // Without a pull the save comes within the entry's own step.
  checkPoint->doPull = false;
  EnterAt({20, 5});
  ASSERT_TRUE(Saved());
  // Collected after the save: back after the restart.
  engine::GameObject& later = game.World().CreateObject("Later");
  auto& late = later.AddComponent<CollectableToken>();
  late.overrideEventID = "late-1";
  // Its event and its token exist only in memory, since no save follows.
  late.Collect();

  GameInstance::Instance()->StartSavedGame();
  game.World().RunFrame(k60);  // the level loads again at the end of this frame
  // Looked up again, because the reload replaced the objects of the level, and checkPoint is stale
  // from here on too.
  auto* coin = game.World().FindByPath("Coin")->GetComponent<CollectableToken>();
  int loaded = 0;
  // Added between the load and the start-up frame: the event fires during start-up, so a later
  // listener would miss it.
  coin->onLoadOccurred.AddListener([&] { ++loaded; });
  game.World().RunFrame(k60);  // start-up
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
  // The late token would have made it 4; its count is lost together with its event.
  EXPECT_EQ(GameController::Instance()->Token(), 3) << "2 from the default record, 1 collected";
  EXPECT_FALSE(SaveEventsManager::Instance().CheckEventOccured("late-1"));
  EXPECT_TRUE(Near(Character().GetTransform().Position(), {20, 5, 0}, 0.01f));
}

}  // namespace
