#pragma once
// A small level with the game's characters (tests/fixtures/camera/CameraLevel.json): a game
// instance, the level controller, the scene camera with its controller and parallax background
// (three groups of two sprites, group 0 shown), a blend zone spanning x 17 to 23 with its framing
// and mix, and a loose crate. The objects are made and woken with the fixture; the level starts in
// SetUp (override it to change something first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Files.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

class CameraLevel : public ::testing::Test {
 protected:
  CameraLevel() {
    const auto text = engine::Files::ReadAll(NOZZLE_TEST_FIXTURES "/camera/CameraLevel.json");
    std::vector<engine::GameObject*> created;
    std::string error;
    EXPECT_TRUE(text && engine::SceneLoader::BuildSceneFromText(*text, "CameraLevel.json", created, error))
        << error;
    game.World().WakeObjects(created);
  }

  void SetUp() override {
    game.RunFrames(1);
    level = GameController::Instance();
    controller = level->CameraController();
    Hold(*level->PlayerCharacter());
  }

  // Keeps a character where tests put it.
  static void Hold(PlayerCharacter& character) {
    character.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  }
  void Run(float seconds) { game.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  [[nodiscard]] engine::GameObject& Find(const std::string& path) { return *game.World().FindByPath(path); }

  GameWorld game;
  GameController* level = nullptr;
  Camera2DController* controller = nullptr;
};
