// The engines of a character: the shot gate per physics step, the shot's force at the nozzle, its
// sound and event, and the character's requests by engine index.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Gizmos.h"
#include "game/player/EngineController.h"
#include "game/player/EngineData.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

namespace {

// A weightless craft of 2 kg with two engines; the left nozzle is stored under the old field
// name, as older scenes have it. Nozzles sit half a unit below the body's centre.
constexpr const char* kCraft = R"({"version": 1, "objects": [
  {"name": "Craft", "tag": "Player", "components": [
    {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0, "angularDrag": 0},
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "PlayerCharacter", "engines": [{"object": "Craft/Left"}, {"object": "Craft/Right"}]}],
   "children": [
    {"name": "Left", "components": [{"type": "EngineController", "effectedParent": {"object": "Craft"},
       "forcePosition": {"object": "Craft/Left/Nozzle"}, "engineAudio": {"object": "Craft"}}],
     "children": [{"name": "Nozzle", "position": [0, -0.5, 0]}]},
    {"name": "Right", "components": [{"type": "EngineController", "effectedParent": {"object": "Craft"},
       "forceTransform": {"object": "Craft/Right/Nozzle"}, "engineAudio": {"object": "Craft"}}],
     "children": [{"name": "Nozzle", "position": [0, -0.5, 0]}]}]}]})";

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    std::vector<engine::GameObject*> created;
    std::string error;
    EXPECT_TRUE(engine::SceneLoader::BuildSceneFromText(kCraft, "craft.json", created, error)) << error;
    game.World().WakeObjects(created);
    craft = game.World().FindByPath("Craft");
    character = craft->GetComponent<PlayerCharacter>();
    body = craft->GetComponent<engine::Rigidbody2D>();
    left = game.World().FindByPath("Craft/Left")->GetComponent<EngineController>();
    right = game.World().FindByPath("Craft/Right")->GetComponent<EngineController>();
    tuning->shootClip = engine::AssetRef<engine::AudioClip>(engine::AudioClip::Load("audio/puff.wav"));
    left->engineData = engine::AssetRef<EngineData>(tuning);
    right->engineData = engine::AssetRef<EngineData>(tuning);
    left->onShootOnce.AddListener([this](engine::Vec2 f) { shots.push_back({Steps(), f}); });
  }

  // Runs one frame of exactly one physics step.
  void Step() { game.World().RunFrame(engine::Time::FixedDeltaTime()); }
  [[nodiscard]] uint64_t Steps() const { return engine::PhysicsWorld::Find()->StepCount(); }
  [[nodiscard]] std::vector<uint64_t> ShotSteps() const {
    std::vector<uint64_t> out;
    for (const auto& s : shots) out.push_back(s.step);
    return out;
  }

  struct Shot {
    uint64_t step;  // physics steps done before the shot: the index of the step it came in
    engine::Vec2 force;
  };

  GameWorld game;
  std::shared_ptr<EngineData> tuning = std::make_shared<EngineData>();
  engine::GameObject* craft = nullptr;
  PlayerCharacter* character = nullptr;
  engine::Rigidbody2D* body = nullptr;
  EngineController* left = nullptr;
  EngineController* right = nullptr;
  std::vector<Shot> shots;
};

TEST_F(EngineTest, ContinuousFireAtSpacingThreeShootsAtSteps3_7_11_15) {
  tuning->minFixedUpdateBetweenShoots = 3;
  tuning->shootStrength = 10;
  left->StartShooting();  // before step 0, on a new engine
  std::vector<int32_t> counters;
  for (int i = 0; i < 16; ++i) {
    Step();
    counters.push_back(left->SkippedCounter());
  }
  EXPECT_EQ(ShotSteps(), (std::vector<uint64_t>{3, 7, 11, 15}));
  EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}));
  EXPECT_TRUE(left->WillShootNext());
  EXPECT_TRUE(left->IsKeepShooting());
}

TEST_F(EngineTest, ARequestTooSoonAfterAShotIsDroppedNotDeferred) {
  tuning->minFixedUpdateBetweenShoots = 3;
  for (int i = 0; i < 3; ++i) Step();
  left->TryShootOnce();
  Step();
  ASSERT_EQ(ShotSteps(), (std::vector<uint64_t>{3}));
  left->TryShootOnce();  // the frame right after the shot
  Step();
  EXPECT_FALSE(left->WillShootNext()) << "the step consumed the request";
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(ShotSteps(), (std::vector<uint64_t>{3})) << "no later step fires without a new request";
  left->TryShootOnce();  // long idle: the counter kept counting, so the very next step fires
  Step();
  EXPECT_EQ(ShotSteps(), (std::vector<uint64_t>{3, 15}));
}

TEST_F(EngineTest, StopShootingBeforeTheStepCancelsTheRequestAndKeepShootEventsComeOnEveryCall) {
  int starts = 0, stops = 0;
  left->onKeepShootStart.AddListener([&] { ++starts; });
  left->onKeepShootStop.AddListener([&] { ++stops; });
  left->TryShootOnce();
  left->StopShooting();
  Step();
  EXPECT_TRUE(shots.empty());
  left->StartShooting();
  left->StartShooting();
  EXPECT_EQ(starts, 2);
  left->StopShooting();
  EXPECT_EQ(stops, 2);
  Step();
  EXPECT_TRUE(shots.empty());
}

TEST_F(EngineTest, WithSpacingZeroAnEngineCanFireEveryStep) {
  left->StartShooting();
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(ShotSteps(), (std::vector<uint64_t>{0, 1, 2, 3}));
}

TEST_F(EngineTest, ANozzleAlongXPushesAtTheNozzleGivingSpeedAndSpinAndPlaysTheShotOnce) {
  tuning->shootStrength = 50;
  // Up axis turned onto world +x; the nozzle sits 0.5 below the centre of mass.
  game.World().FindByPath("Craft/Left/Nozzle")->GetTransform().SetRotation(engine::Quat::FromZ(-90));
  left->TryShootOnce();
  Step();
  const float h = engine::Time::FixedDeltaTime();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(Near(shots[0].force, {50 * h, 0}));
  // Force mode over one step: Δv = F·h/m.
  EXPECT_TRUE(Near(body->Velocity(), {shots[0].force.x * h / 2, 0}, 1e-5f));
  // r × F with r = (0, -0.5) turns the craft counter-clockwise (positive degrees per second).
  EXPECT_GT(body->AngularVelocity(), 1.0f);
  const auto records = engine::Audio::Current()->Silent()->Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clip, "audio/puff.wav");
  EXPECT_EQ(records[0].sourceId, craft->GetComponent<engine::AudioSource>()->SourceId());
}

TEST_F(EngineTest, TheShotEventCarriesExactlyTheForceAddedToTheBody) {
  // Two shots along a slanted nozzle: the event's vectors summed give the body's momentum.
  tuning->shootStrength = 30;
  game.World().FindByPath("Craft/Left/Nozzle")->GetTransform().SetRotation(engine::Quat::FromZ(30));
  left->StartShooting();
  Step();
  Step();
  left->StopShooting();
  ASSERT_EQ(shots.size(), 2u);
  const float h = engine::Time::FixedDeltaTime();
  const engine::Vec2 impulse = (shots[0].force + shots[1].force) * h;
  EXPECT_TRUE(Near(body->Velocity() * 2, impulse, 1e-5f));
  EXPECT_TRUE(
      Near(shots[0].force, {-std::sin(engine::kPi / 6) * 30 * h, std::cos(engine::kPi / 6) * 30 * h}));
}

TEST_F(EngineTest, ANozzleTiltedOutOfThePlanePushesLessAndADegenerateOneStillCountsAsAShot) {
  tuning->shootStrength = 100;
  engine::Transform& nozzle = game.World().FindByPath("Craft/Left/Nozzle")->GetTransform();
  nozzle.SetRotation(engine::Quat::AngleAxis(60, {1, 0, 0}));  // up tilted towards +z
  left->TryShootOnce();
  Step();
  const float h = engine::Time::FixedDeltaTime();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(Near(shots[0].force, {0, 0.5f * 100 * h}, 1e-5f));

  nozzle.SetLocalScale({0, 0, 0});  // scale does not reach the direction
  left->TryShootOnce();
  Step();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(Near(shots[1].force, {0, 0.5f * 100 * h}, 1e-5f));
}

TEST_F(EngineTest, TryShootReachesOnlyLiveEnginesAtListedIndices) {
  character->TryShoot(2);
  character->TryShoot(-1);
  EXPECT_FALSE(left->WillShootNext());
  EXPECT_FALSE(right->WillShootNext());
  character->TryShoot(1);
  EXPECT_FALSE(left->WillShootNext());
  EXPECT_TRUE(right->WillShootNext());
  game.World().DestroyImmediate(right->GetGameObject());
  character->TryShoot(1);  // a destroyed entry: nothing, no crash
  character->TryShootAll();
  EXPECT_TRUE(left->WillShootNext());
}

TEST_F(EngineTest, AnEngineMissingARequiredReferenceSaysWhichAndStaysOff) {
  engine::LogCapture log;
  left->engineData = {};
  left->TryShootOnce();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EngineController on \"Left\" has no engineData"));
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(left->Enabled());
}

TEST_F(EngineTest, GizmosMarkTheNozzleGreenThenTheEngineRed) {
  game.World().FindByPath("Craft")->GetTransform().SetPosition({3, 4, 0});
  Step();
  engine::Gizmos::BeginCollect();
  game.World().SendDrawGizmos();
  engine::Gizmos::EndCollect();
  std::vector<engine::GizmoCommand> mine;
  for (const auto& c : engine::Gizmos::Commands())
    if (c.radius == 0.1f) mine.push_back(c);
  ASSERT_EQ(mine.size(), 4u);  // two engines
  EXPECT_EQ(mine[0].color, (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(Near(mine[0].a, {3, 3.5f, 0}));
  EXPECT_EQ(mine[1].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(Near(mine[1].a, {3, 4, 0}));
}

}  // namespace
