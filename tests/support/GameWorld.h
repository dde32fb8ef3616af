#pragma once
// A headless game world for tests: the program's project settings, every registered type and the
// standard subsystems (offscreen rendering, scripted input, physics, silent recording audio,
// tweens, UI), with saves and preferences in a fresh folder removed afterwards.
//
//   GameWorld game;                       // the game's own assets/
//   ASSERT_TRUE(game.LoadScene("MainLevel01"));
//   game.RunFrames(60);                   // one second of 1/60 s frames
#include <memory>
#include <string>

#include "engine/core/World.h"

class GameWorld final {
 public:
  // `assetsRoot` holds project.json and the scenes, templates and data the test loads.
  explicit GameWorld(std::string assetsRoot = NOZZLE_SOURCE_ASSETS);
  // The game's own assets on a screen of width x height logical pixels (a phone's, say).
  GameWorld(int width, int height);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  [[nodiscard]] engine::World& World() { return *world_; }
  // Loads a scene at once; false (with the loader's error line) for a bad scene.
  [[nodiscard]] bool LoadScene(const std::string& name) { return world_->LoadSceneNow(name); }
  void RunFrames(int count, float delta = 1.0f / 60.0f);
  // Where saves and preferences go for this world.
  [[nodiscard]] const std::string& DataDir() const { return dataDir_; }

 private:
  void SetUp(const std::string& assetsRoot, int width, int height);
  static void ForgetProcessState();

  std::string dataDir_;
  std::unique_ptr<engine::World> world_;
};
