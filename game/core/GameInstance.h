#pragma once
// The one game-wide object that outlives scene changes: it holds the save asset and the music
// manager, loads the save when it wakes, and starts the main level as a new or a saved game,
// leaving the chosen mode for the level controller. Every scene that can open first contains one;
// it is never created on demand.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/core/BGMManager.h"
#include "game/core/SingletonBaseBehaviour.h"
#include "game/core/StartLevelMode.h"
#include "game/save/GameSave.h"

class GameInstance final : public VantleUtils::SingletonBaseBehaviour<GameInstance> {
 public:
  [[nodiscard]] bool AllowCreateOnDemand() const override { return false; }

  // The save asset (null when the scene sets none).
  [[nodiscard]] ::GameSave* GameSave() const { return gameSave.Get(); }
  // The music manager, or null when it is unset or its object is gone.
  [[nodiscard]] ::BGMManager* BGMManager() const { return bgmManager.Get(); }
  // None until the first start operation; the last mode requested afterwards.
  [[nodiscard]] ::StartLevelMode StartLevelMode() const { return startLevelMode_; }

  // Resets the record to the default, writes it to the save file at once, then loads the main
  // level at the end of this frame.
  void StartNewGame();
  // Loads the main level at the end of this frame; the level starts from the record in memory.
  void StartSavedGame();
  // Writes the record to the save file; false when nothing was written (logged by the save).
  [[nodiscard]] bool SaveToFile();
  // SaveToFile without waiting for the disk (GameSave::SaveInBackground); null when nothing was
  // queued (logged).
  [[nodiscard]] std::shared_ptr<const engine::BackgroundWriter::Pending> SaveToFileInBackground();
  // Whether the last save failed or is still on its way, so the file is older than the record in
  // memory.
  [[nodiscard]] bool SavePending() const;

  // This run's deaths and played seconds (game time), shown at the end. They live as long as the
  // game instance, through every restart from a flag, and start again with a new game.
  [[nodiscard]] int32_t RunDeaths() const { return runDeaths_; }
  [[nodiscard]] float RunSeconds() const { return runSeconds_; }
  void AddRunDeath() { ++runDeaths_; }
  void AddRunSeconds(float seconds) { runSeconds_ += seconds; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnAwake() override;

 private:
  void StartUpGame();
  // The system may end the game in the background without warning: a save that failed is tried
  // once more before.
  void OnWentToBackground();

  engine::AssetRef<::GameSave> gameSave;
  engine::Ref<::BGMManager> bgmManager;
  std::string mainLevelSceneName = "MainLevel01";
  ::StartLevelMode startLevelMode_ = ::StartLevelMode::None;
  int32_t runDeaths_ = 0;
  float runSeconds_ = 0;
  bool savePending_ = false;
  std::shared_ptr<const engine::BackgroundWriter::Pending> lastWrite_;  // the last save in the background
};
