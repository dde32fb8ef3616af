// A ghost flies the recorded run: at every second of run time its pose in the state dump is the
// pose the run had then, at any frame rate; it is no body and touches nothing; a track is read
// back as written, and one from another build is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/StateDump.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "game/trial/BestTimes.h"
#include "game/trial/TimeTrial.h"
#include "tests/support/GameWorld.h"

namespace {

constexpr const char* kBuild = "test-build";

// The pilot's first seconds of a new game, as the trial records them.
GhostTrack FlyAndRecord(double seconds) {
  GameWorld game;
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Random::InitState(1);
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  TimeTrial& trial = game.World().AddSubsystem(std::make_unique<TimeTrial>(kBuild));
  EXPECT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartNewGame();
  pilot.Engage(Pilot::Settings{});
  while (trial.RunSeconds() < seconds && engine::Time::FrameCount() < 100000) game.RunFrames(1);
  return trial.Track();
}

// The ghost's pose as the state dump shows it.
struct Pose {
  double x = 0, y = 0, degrees = 0;
};
Pose GhostInDump(const engine::World& world) {
  const auto dump = nlohmann::json::parse(engine::StateDump::Write(world));
  for (const auto& o : dump["objects"])
    if (o["path"] == "Ghost") return {o["position"][0], o["position"][1], o["rotation"]};
  ADD_FAILURE() << "no Ghost in the dump";
  return {};
}

TEST(TimeTrialTest, TheGhostHasTheRecordedPoseAtEverySecondOfTheRunAtAnyFrameRate) {
  const GhostTrack recorded = FlyAndRecord(20);
  ASSERT_GT(recorded.samples.size(), 500u);
  ASSERT_GT(recorded.samples.back().position.x, 10) << "the pilot flew on";
  for (const float delta : {1.0f / 60, 1.0f / 144, 1.0f / 25}) {
    GameWorld game;
    game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
    TimeTrial& trial = game.World().AddSubsystem(std::make_unique<TimeTrial>(kBuild));
    trial.SetGhost(recorded);
    ASSERT_TRUE(game.LoadScene("Menu"));
    GameInstance::Instance()->StartNewGame();
    game.RunFrames(1, delta);  // the level loads at the end of this frame
    int checked = 0;
    for (double second = 1; second <= 19; ++second) {
      while (trial.RunSeconds() + 1e-6 < second) game.RunFrames(1, delta);
      GhostTrack::Sample between;
      const GhostTrack::Sample* want = recorded.At(trial.RunSeconds(), between);
      ASSERT_NE(want, nullptr);
      const Pose got = GhostInDump(game.World());
      EXPECT_NEAR(got.x, want->position.x, 1e-3) << "at " << trial.RunSeconds() << " s, frames of " << delta;
      EXPECT_NEAR(got.y, want->position.y, 1e-3) << "at " << trial.RunSeconds() << " s, frames of " << delta;
      EXPECT_NEAR(std::remainder(got.degrees - want->degrees, 360.0), 0, 0.05) << "at " << trial.RunSeconds();
      ++checked;
    }
    EXPECT_EQ(checked, 19);
    // A look and nothing else: no body, no collider anywhere in the ghost.
    engine::GameObject* ghost = trial.GhostObject();
    ASSERT_NE(ghost, nullptr);
    std::vector<engine::Collider2D*> colliders;
    std::vector<engine::Rigidbody2D*> bodies;
    ghost->GetComponentsInChildren<engine::Collider2D>(colliders);
    ghost->GetComponentsInChildren<engine::Rigidbody2D>(bodies);
    EXPECT_TRUE(colliders.empty());
    EXPECT_TRUE(bodies.empty());
    EXPECT_FALSE(ghost->GetTransform().Children().empty()) << "the ghost wears the character's look";
  }
}

// Two runs to the end: the first is the best and flies as the second's ghost; the second (a pause
// on the way changes its flight a little) is compared with it, and the faster of the two is kept.
TEST(TimeTrialTest, AFinishedRunBecomesTheBestAndTheNextRunRacesIt) {
  GameWorld game;
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  TimeTrial& trial = game.World().AddSubsystem(std::make_unique<TimeTrial>(kBuild));
  trial.KeepBestIn(game.DataDir());
  EXPECT_FALSE(trial.Ghost()) << "no best run yet";
  ASSERT_TRUE(game.LoadScene("Menu"));
  for (int run = 0; run < 2; ++run) {
    engine::Random::InitState(1);
    GameInstance::Instance()->StartNewGame();
    Pilot::Settings settings;
    if (run == 1) settings.pauseAfterOrder = 110;  // looks at the pause panel: the clock stands still
    pilot.Engage(settings);
    for (int frame = 0; frame < 40000 && pilot.Result() == Pilot::Outcome::Flying; ++frame) game.RunFrames(1);
    ASSERT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
    ASSERT_TRUE(trial.LastResult()) << "run " << run;
    const TimeTrial::Result& result = *trial.LastResult();
    EXPECT_EQ(result.run.sparks, 10);
    EXPECT_EQ(result.run.chapters.size(), 3u);
    if (run == 0) {
      EXPECT_TRUE(result.newBest);
      EXPECT_FALSE(result.best);
      ASSERT_TRUE(trial.Ghost()) << "the best run is the next run's ghost";
      EXPECT_EQ(trial.Ghost()->end, result.run.total);
      ASSERT_TRUE(BestTimes::Load(game.DataDir()));
      EXPECT_DOUBLE_EQ(BestTimes::Load(game.DataDir())->total, result.run.total);
      game.World().LoadScene("Menu");
      game.RunFrames(2);
    } else {
      ASSERT_TRUE(result.best);
      EXPECT_EQ(result.newBest, result.run.total < result.best->total);
      EXPECT_DOUBLE_EQ(BestTimes::Load(game.DataDir())->total, std::min(result.run.total, result.best->total));
      EXPECT_NE(trial.GhostObject(), nullptr) << "the second run raced the first";
    }
  }
}

TEST(TimeTrialTest, ATrackReadsBackAsWrittenAndOneFromAnotherBuildIsRefused) {
  GhostTrack track;
  track.build = kBuild;
  track.Add(0, {1, 2}, 10, 0, "templates/characters/Single01");
  track.Add(0.5, {3, 2}, 350, 1, "templates/characters/Double01");
  track.splits.push_back({1, 0.4, {2.5f, 2}});
  track.end = 0.5;
  GhostTrack read;
  std::string error;
  ASSERT_TRUE(GhostTrack::Parse(track.Text(), kBuild, read, error)) << error;
  EXPECT_EQ(read.Text(), track.Text());
  // Between two samples: halfway, turning the short way through 0 degrees.
  GhostTrack::Sample between;
  const GhostTrack::Sample* mid = read.At(0.25, between);
  ASSERT_NE(mid, nullptr);
  EXPECT_NEAR(mid->position.x, 2, 1e-5);
  EXPECT_NEAR(std::remainder(mid->degrees, 360.0f), 0, 1e-3);
  EXPECT_FALSE(GhostTrack::Parse(track.Text(), "another-build", read, error));
  EXPECT_NE(error.find("recorded by nozzle test-build"), std::string::npos) << error;
  EXPECT_FALSE(GhostTrack::Parse("nozzle-ghost 1\nbuild test-build\ns 0 1 2 0 0 5\n", kBuild, read, error))
      << "a sample naming a character the track does not list";
}

}  // namespace
