// The tests' game world is the program's world: the same subsystems, and the game's scenes run.
#include <gtest/gtest.h>

#include "app/RegisterAllTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "tests/support/GameWorld.h"

// Builds a new GameWorld for each scene, looks up its subsystems by type, then runs 30 frames and
// expects an error-free log. The other test repeats the type registration and expects the
// TypeRegistry to stay free of errors.
TEST(GameWorldTest, HasEveryStandardSubsystemAndRunsTheGameScenesWithoutErrors) {
  for (const char* scene : {"Menu", "MainLevel01"}) {
    SCOPED_TRACE(scene);
    // Capturing starts before the world is built, so errors from its construction count too.
    engine::LogCapture log;
    GameWorld game;
    engine::World& world = game.World();
    EXPECT_NE(world.GetSubsystem<engine::Renderer>(), nullptr);
    EXPECT_NE(world.GetSubsystem<engine::Input>(), nullptr);
    EXPECT_NE(world.GetSubsystem<engine::PhysicsWorld>(), nullptr);
    EXPECT_NE(world.GetSubsystem<engine::Audio>(), nullptr);
    EXPECT_NE(world.GetSubsystem<engine::Tweens>(), nullptr);
    EXPECT_NE(world.GetSubsystem<engine::UISystem>(), nullptr);
    ASSERT_TRUE(game.LoadScene(scene));
    game.RunFrames(30);
    EXPECT_EQ(world.ActiveSceneName(), scene);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
}

// Each module's function runs again after RegisterAllTypes, so a registration that treated its own
// earlier entry as a clash would show up in Errors() or in the log.
TEST(GameWorldTest, EveryTypeNameIsTakenOnceAndModulesMayRegisterAgain) {
  engine::LogCapture log;
  EXPECT_TRUE(RegisterAllTypes());
  // Tests call a module's registration directly after the program's; that changes nothing.
  for (TypeRegistration registration : ProgramTypeRegistrations()) registration();
  EXPECT_TRUE(engine::TypeRegistry::Get().Errors().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}
