// The weighted blend zone in a small level: the character's camera mixed with the zone's framing
// while the character is inside, blended in and out over the zone's times, also when it re-enters,
// carries two colliders or is switched for another character inside the zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/camera/CameraLevel.h"
#include "tests/game/camera/CameraTestScene.h"

namespace {

// The zone spans x 17 to 23; the character starts at the origin.
constexpr float kInside = 20;
constexpr float kOutside = 30;

class BlendTriggerTest : public CameraLevel {
 protected:
  void MoveTo(PlayerCharacter& character, float x) {
    character.GetTransform().SetPosition({x, 0, 0});
    character.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
  }
  void MoveTo(float x) { MoveTo(*level->PlayerCharacter(), x); }
  // Frames until the top of the stack is `camera` (the trigger callbacks run in physics steps).
  [[nodiscard]] bool RunUntilTopIs(const IVirtualCamera2D* camera) {
    for (int i = 0; i < 5; ++i) {
      game.RunFrames(1);
      if (controller->CurrentVirtualCamera().Get() == camera) return true;
    }
    return false;
  }
  [[nodiscard]] IVirtualCamera2D* CharacterCamera() const { return level->PlayerCharacter()->PlayerCamera(); }
  [[nodiscard]] VirtualCamera2DPose Shown() const {
    const engine::Transform& t = controller->GetTransform();
    return {t.Position().XY(), t.Rotation(), controller->Camera()->orthographicSize};
  }
  // Empties the stack, returning its entries from the top down.
  std::vector<IVirtualCamera2D*> DrainStack() {
    std::vector<IVirtualCamera2D*> entries;
    while (Camera2DController::CameraRef top = controller->CurrentVirtualCamera()) {
      entries.push_back(top.Get());
      controller->PopCamera(0);
    }
    return entries;
  }

  VirtualCamera2DTwoBlended* mix = Find("Mix").GetComponent<VirtualCamera2DTwoBlended>();
  VirtualCamera2DBase* framing = Find("Framing").GetComponent<VirtualCamera2DBase>();
};

TEST_F(BlendTriggerTest, EntryBlendsToTheMixOverBlendInTimeAndExitBackOverBlendOutTime) {
  ASSERT_EQ(controller->CurrentVirtualCamera().Get(), CharacterCamera());
  MoveTo(kInside);
  ASSERT_TRUE(RunUntilTopIs(mix));
  EXPECT_EQ(mix->camera1.Get(), CharacterCamera());
  EXPECT_EQ(mix->camera2.Get(), framing);
  EXPECT_LT(controller->CurrentBlendingProgress(), 0.05f);
  Run(0.5f);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.52f, 0.03f);  // blendInTime 1
  Run(3);
  EXPECT_TRUE(SamePose(Shown(), mix->GetPose(), 1e-3f));

  MoveTo(kOutside);
  ASSERT_TRUE(RunUntilTopIs(CharacterCamera()));
  Run(0.25f);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.53f, 0.05f);  // blendOutTime 0.5
  Run(0.3f);
  EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
  EXPECT_TRUE(SamePose(Shown(), CharacterCamera()->GetPose(), 1e-3f));
  EXPECT_EQ(DrainStack(), std::vector<IVirtualCamera2D*>{CharacterCamera()});
}

TEST_F(BlendTriggerTest, ReEntryDuringTheBlendOutStartsFromThePoseShown) {
  MoveTo(kInside);
  ASSERT_TRUE(RunUntilTopIs(mix));
  Run(3);
  MoveTo(kInside + 4.5f);  // just outside
  ASSERT_TRUE(RunUntilTopIs(CharacterCamera()));
  Run(0.25f);
  MoveTo(kInside);
  VirtualCamera2DPose before = Shown();
  ASSERT_TRUE(RunUntilTopIs(mix));
  // No jump: the re-entry's blend starts from where the view was. A blend from the character's
  // camera or a cut to the mix would move it by several units.
  EXPECT_LT((Shown().position - before.position).Length(), 0.5f);
  EXPECT_LT(controller->CurrentBlendingProgress(), 0.05f);
  Run(0.5f);
  EXPECT_NEAR(controller->CurrentBlendingProgress(), 0.52f, 0.03f) << "the full blendInTime";
  EXPECT_EQ(DrainStack(), (std::vector<IVirtualCamera2D*>{mix, CharacterCamera()}));
}

TEST_F(BlendTriggerTest, EachColliderOfTheBodyPushesOnceAndEachExitRemovesOne) {
  PlayerCharacter& character = *level->PlayerCharacter();
  engine::GameObject& wing = game.World().CreateObject("Wing", &character.GetTransform());
  wing.GetTransform().SetLocalPosition({3, 0, 0});
  wing.AddComponent<engine::BoxCollider2D>();
  MoveTo(15.5f);  // only the wing is inside
  ASSERT_TRUE(RunUntilTopIs(mix));
  MoveTo(kInside);  // both
  Run(0.1f);
  MoveTo(kOutside);
  ASSERT_TRUE(RunUntilTopIs(CharacterCamera()));
  EXPECT_EQ(DrainStack(), std::vector<IVirtualCamera2D*>{CharacterCamera()});
}

TEST_F(BlendTriggerTest, ABodyWithoutACharacterChangesNothing) {
  engine::GameObject& crate = Find("Crate");
  crate.GetTransform().SetPosition({kInside, 0, 0});
  Run(0.2f);
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), CharacterCamera());
  EXPECT_EQ(controller->CurrentBlendingProgress(), 1);
}

TEST_F(BlendTriggerTest, ACharacterSwitchedInsideTheZoneKeepsTheMixOnItsCameraAndLeavesNoMixBehind) {
  MoveTo(kInside);
  ASSERT_TRUE(RunUntilTopIs(mix));
  Run(2);
  IVirtualCamera2D* oldCamera = CharacterCamera();
  level->SwitchCharacterImmediately("Double01");
  Hold(*level->PlayerCharacter());
  Run(0.2f);
  ASSERT_EQ(level->PlayerCharacter()->CharacterId(), "Double01");
  ASSERT_NE(CharacterCamera(), oldCamera);
  EXPECT_EQ(controller->CurrentVirtualCamera().Get(), mix);
  EXPECT_EQ(mix->camera1.Get(), CharacterCamera());

  MoveTo(kOutside);
  ASSERT_TRUE(RunUntilTopIs(CharacterCamera()));
  EXPECT_EQ(DrainStack(), std::vector<IVirtualCamera2D*>{CharacterCamera()});
}

}  // namespace
