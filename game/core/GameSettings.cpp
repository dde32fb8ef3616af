#include "game/core/GameSettings.h"

#include "engine/data/Preferences.h"

namespace {
constexpr const char* kGameSpeedKey = "GameSpeed";
constexpr const char* kSkipStoryPagesKey = "SkipStoryPages";
constexpr const char* kFullscreenKey = "Fullscreen";
constexpr const char* kRunTimerKey = "RunTimer";
constexpr const char* kGhostKey = "Ghost";

int ValidSpeed(int percent) { return percent == 75 || percent == 50 ? percent : 100; }
}  // namespace

int GameSettings::GameSpeedPercent() { return ValidSpeed(engine::Preferences::GetInt(kGameSpeedKey, 100)); }

float GameSettings::PlaySpeed() { return static_cast<float>(GameSpeedPercent()) / 100.0f; }

void GameSettings::SetGameSpeedPercent(int percent) {
  engine::Preferences::SetInt(kGameSpeedKey, ValidSpeed(percent));
}

bool GameSettings::SkipStoryPages() { return engine::Preferences::GetInt(kSkipStoryPagesKey, 0) == 1; }

void GameSettings::SetSkipStoryPages(bool skip) {
  engine::Preferences::SetInt(kSkipStoryPagesKey, skip ? 1 : 0);
}

bool GameSettings::Fullscreen() { return engine::Preferences::GetInt(kFullscreenKey, 0) == 1; }

void GameSettings::SetFullscreen(bool fullscreen) {
  engine::Preferences::SetInt(kFullscreenKey, fullscreen ? 1 : 0);
}

GameSettings::RunTimer GameSettings::RunTimerMode() {
  const int mode = engine::Preferences::GetInt(kRunTimerKey, static_cast<int>(RunTimer::Total));
  return mode >= 0 && mode <= 2 ? static_cast<RunTimer>(mode) : RunTimer::Total;
}

void GameSettings::SetRunTimerMode(RunTimer mode) { engine::Preferences::SetInt(kRunTimerKey, static_cast<int>(mode)); }

bool GameSettings::Ghost() { return engine::Preferences::GetInt(kGhostKey, 1) == 1; }

void GameSettings::SetGhost(bool on) { engine::Preferences::SetInt(kGhostKey, on ? 1 : 0); }
