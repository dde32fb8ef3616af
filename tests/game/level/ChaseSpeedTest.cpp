#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/FloatCurve.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameController.h"
#include "game/level/ChangeChaseSpeedBasedOnDistance.h"
#include "game/level/MovePath.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;

namespace {

class ChaseSpeedTest : public ::testing::Test {
 protected:
  // Loading a scene ends every object made before, so tests make these after it.
  void MakeChase() {
    engine::GameObject& o = engine::CreateObject("Chase");
    mover = &o.AddComponent<MovePath>();
    mover->pathMode = PathMode::Direct;
    pursuer = &engine::CreateObject("Pursuer");
    chase = &o.AddComponent<ChangeChaseSpeedBasedOnDistance>();
    chase->movePathRef = mover;
    chase->chasingTransform = &pursuer->GetTransform();
  }
  // The game's level with its character standing still on the ground.
  PlayerCharacter& LevelCharacter() {
    EXPECT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(90);
    PlayerCharacter* character = GameController::Instance()->PlayerCharacter();
    auto* body = character->GetComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetVelocity({});
    return *character;
  }
  float FactorWithPursuerAt(const PlayerCharacter& character, Vec3 offset) {
    pursuer->GetTransform().SetPosition(character.GetTransform().Position() + offset);
    game.RunFrames(1);
    return mover->moveSpeedFactor;
  }

  GameWorld game;
  MovePath* mover = nullptr;
  engine::GameObject* pursuer = nullptr;
  ChangeChaseSpeedBasedOnDistance* chase = nullptr;
};

TEST_F(ChaseSpeedTest, TheFactorFollowsThePlaneDistanceThroughTheCurve) {
  PlayerCharacter& character = LevelCharacter();
  MakeChase();
  EXPECT_FLOAT_EQ(FactorWithPursuerAt(character, {3, 0, 0}), 1);  // the default curve is flat at 1

  chase->speedCurve = engine::FloatCurve::Linear(0, 0.5f, 1, 2.5f);
  chase->maxChangeSpeedDis = 5;
  struct Case {
    Vec3 offset;
    float factor;
  };
  const Case cases[] = {
      {{10, 0, 0}, 2.5f},     // beyond the distance: curve time 1
      {{0, -2.5f, 0}, 1.5f},  // half of it
      {{3, 4, 0}, 2.5f},      // exactly 5
      {{0, 0, 7}, 0.5f},      // a z difference alone is no distance
      {{1.5f, 2, 9}, 1.5f},   // 2.5 in the plane
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FactorWithPursuerAt(character, c.offset), c.factor, 1e-3f)
        << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
}

TEST_F(ChaseSpeedTest, WithoutACharacterTheFactorStaysAsItIs) {
  MakeChase();
  chase->speedCurve = engine::FloatCurve::Linear(0, 0.5f, 1, 2.5f);
  mover->moveSpeedFactor = 0.7f;
  game.RunFrames(3);  // no level controller at all
  EXPECT_FLOAT_EQ(mover->moveSpeedFactor, 0.7f);

  PlayerCharacter& character = LevelCharacter();
  MakeChase();
  chase->speedCurve = engine::FloatCurve::Linear(0, 0.5f, 1, 2.5f);
  mover->moveSpeedFactor = 0.7f;
  game.RunFrames(1);
  EXPECT_NE(mover->moveSpeedFactor, 0.7f);
  engine::World::Get().Destroy(character.GetGameObject());  // gone at the end of this frame
  game.RunFrames(1);
  mover->moveSpeedFactor = 0.7f;
  game.RunFrames(3);
  ASSERT_EQ(GameController::Instance()->PlayerCharacter(), nullptr);
  EXPECT_FLOAT_EQ(mover->moveSpeedFactor, 0.7f);
}

TEST_F(ChaseSpeedTest, SetMovePathProgressOnlyMovesForwardAndRestartsALoopAtItsEnd) {
  struct Case {
    float timer;
    bool looping;
    float time;
    float after;
  };
  const Case cases[] = {
      {5, false, 2, 2},  // jumps forward
      {1, false, 2, 1},  // never back
      {5, false, 0, 0},  // run to the end: a one-way mover stops there
      {5, true, 0, 8},   // a looping one starts again
      {5, true, -3, 8},  // also below 0
      {5, true, 1, 1},   // forward as usual
  };
  MakeChase();
  for (const Case& c : cases) {
    mover->StartMove(*pursuer, 8);
    mover->moveTimer = c.timer;
    mover->looping = c.looping;
    chase->SetMovePathProgress(c.time);
    EXPECT_FLOAT_EQ(mover->moveTimer, c.after) << c.timer << " " << c.looping << " " << c.time;
  }
}

}  // namespace
