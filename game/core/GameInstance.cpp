/*
 * Loads the save on waking, starts the main level in the requested mode and tracks whether the
 * save file is behind the record in memory. That tracking rests on two fields: savePending_ for a
 * write that failed at once, and lastWrite_ for a queued one, whose outcome is looked up when
 * asked. When the app leaves the foreground, a pending save is written again directly.
 */
#include "game/core/GameInstance.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/AppLifecycle.h"

void GameInstance::Reflect(engine::FieldVisitor& v) {
  v("gameSave", gameSave);
  v("bgmManager", bgmManager);
  v("mainLevelSceneName", mainLevelSceneName);
}

void GameInstance::OnAwake() {
  engine::AppLifecycle::WentToBackground().Add(this, [this] { OnWentToBackground(); });
  StartUpGame();
}

void GameInstance::OnWentToBackground() {
  if (SavePending() && !SaveToFile())
    engine::Log::Warning("The game is in the background with its last save unwritten");
}

void GameInstance::StartUpGame() {
  if (!gameSave) {
    engine::Log::Warning("GameInstance has no GameSave asset; there is no save to load");
    return;
  }
  gameSave->Load();
}

void GameInstance::StartNewGame() {
  // Set before the scene loads, because the new level's GameController::Start reads it to choose
  // its way in.
  startLevelMode_ = ::StartLevelMode::NewGame;
  runDeaths_ = 0;
  runSeconds_ = 0;
  if (!gameSave) {
    engine::Log::Error("GameInstance has no GameSave asset; the new game starts without a save");
  } else {
    gameSave->ResetToDefault();
    // The player asked to play: a failed write (already logged) does not keep them in the menu.
    // The reset record is in memory, so this run starts fresh; the old file stays on disk until a
    // checkpoint saves successfully.
    if (!gameSave->Save())
      engine::Log::Warning(
          "The new game was not saved; the previous save file stays until the next checkpoint");
  }
  engine::World::Get().LoadScene(mainLevelSceneName);
}

void GameInstance::StartSavedGame() {
  startLevelMode_ = ::StartLevelMode::ContinueSavedGame;
  engine::World::Get().LoadScene(mainLevelSceneName);
}

bool GameInstance::SaveToFile() {
  if (!gameSave) {
    engine::Log::Error("GameInstance has no GameSave asset; nothing was saved");
    return false;
  }
  // Without this an older queued write that failed would keep SavePending true after this save
  // succeeds.
  lastWrite_.reset();
  savePending_ = !gameSave->Save();
  return !savePending_;
}

bool GameInstance::SavePending() const {
  // Done is asked first, so Wait is reached only for a finished write and does not hold up the
  // caller. A write under way or finished with an error counts as pending.
  return savePending_ || (lastWrite_ && !(lastWrite_->Done() && lastWrite_->Wait().ok));
}

std::shared_ptr<const engine::BackgroundWriter::Pending> GameInstance::SaveToFileInBackground() {
  if (!gameSave) {
    engine::Log::Error("GameInstance has no GameSave asset; nothing was saved");
    return nullptr;
  }
  lastWrite_ = gameSave->SaveInBackground();
  savePending_ = !lastWrite_;
  return lastWrite_;
}
