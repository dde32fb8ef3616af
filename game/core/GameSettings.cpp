/*
 * Reads and writes the player's settings as integers in the engine's preferences; just the run
 * timer mode keeps a copy between calls. Getters turn an unexpected stored number into a valid
 * choice, so callers need no checks of their own. The key strings and the enum numbers are the
 * stored format: changing either loses or alters what players have already saved. The language
 * alone needs a second step after storing, since the message catalogue has to be switched as well.
 */
#include "game/core/GameSettings.h"

#include <cstdint>
#include <optional>

#include "engine/data/MessageCatalog.h"
#include "engine/data/Preferences.h"

namespace {
constexpr const char* kGameSpeedKey = "GameSpeed";
constexpr const char* kSkipStoryPagesKey = "SkipStoryPages";
constexpr const char* kFullscreenKey = "Fullscreen";
constexpr const char* kLanguageKey = "Language";
constexpr const char* kReducedFlashingKey = "ReducedFlashing";
constexpr const char* kTouchSizeKey = "TouchButtonSize";
constexpr const char* kTouchOpacityKey = "TouchButtonOpacity";

// 75 and 50 pass and anything else becomes 100, so a stored 0 cannot make the buttons invisible.
int ValidOpacity(int percent) { return percent == 75 || percent == 50 ? percent : 100; }
// Bright enough to see the engine fire, too dim to strobe.
constexpr float kReducedFlashStrength = 0.35f;
constexpr const char* kRunTimerKey = "RunTimer";
constexpr const char* kGhostKey = "Ghost";

int ValidSpeed(int percent) { return percent == 75 || percent == 50 ? percent : 100; }
}  // namespace

int GameSettings::GameSpeedPercent() { return ValidSpeed(engine::Preferences::GetInt(kGameSpeedKey, 100)); }

float GameSettings::PlaySpeed() { return static_cast<float>(GameSpeedPercent()) / 100.0f; }

// Corrected on writing as well as on reading: 80 is stored as 100.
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

GameSettings::LanguageChoice GameSettings::Language() {
  const int stored = engine::Preferences::GetInt(kLanguageKey, 0);
  // 1 is English and 2 is German; 0 or an unknown number such as 7 gives Auto.
  return stored == 1 ? LanguageChoice::English : stored == 2 ? LanguageChoice::German : LanguageChoice::Auto;
}

void GameSettings::SetLanguage(LanguageChoice choice) {
  // Has to come before ApplyLanguage, which reads the choice back from the preferences and would
  // otherwise apply the old one.
  engine::Preferences::SetInt(kLanguageKey, static_cast<int>(choice));
  ApplyLanguage();
}

void GameSettings::ApplyLanguage() {
  const LanguageChoice choice = Language();
  engine::MessageCatalog::Use(choice == LanguageChoice::English  ? "en"
                              : choice == LanguageChoice::German ? "de"
                                                                 : "");
}

bool GameSettings::ReducedFlashing() { return engine::Preferences::GetInt(kReducedFlashingKey, 0) == 1; }

void GameSettings::SetReducedFlashing(bool reduced) {
  engine::Preferences::SetInt(kReducedFlashingKey, reduced ? 1 : 0);
}

float GameSettings::FlashStrength() { return ReducedFlashing() ? kReducedFlashStrength : 1.0f; }

GameSettings::TouchSize GameSettings::TouchButtonSize() {
  const int stored = engine::Preferences::GetInt(kTouchSizeKey, 1);
  return stored == 0 ? TouchSize::Small : stored == 2 ? TouchSize::Large : TouchSize::Medium;
}

void GameSettings::SetTouchButtonSize(TouchSize size) {
  engine::Preferences::SetInt(kTouchSizeKey, static_cast<int>(size));
}

float GameSettings::TouchButtonScale() {
  switch (TouchButtonSize()) {
    case TouchSize::Small:
      return 0.8f;
    case TouchSize::Large:
      return 1.25f;
    case TouchSize::Medium:
      break;
  }
  return 1.0f;
}

int GameSettings::TouchButtonOpacityPercent() {
  return ValidOpacity(engine::Preferences::GetInt(kTouchOpacityKey, 100));
}

void GameSettings::SetTouchButtonOpacityPercent(int percent) {
  engine::Preferences::SetInt(kTouchOpacityKey, ValidOpacity(percent));
}
GameSettings::RunTimer GameSettings::RunTimerMode() {
  // The HUD asks every frame: the preference is looked up again only after the preferences changed.
  static uint64_t readAt = 0;
  // Empty until the first call, which forces a read even if the preferences' version then equals
  // readAt's initial 0.
  static std::optional<RunTimer> read;
  if (!read || readAt != engine::Preferences::Version()) {
    readAt = engine::Preferences::Version();
    const int mode = engine::Preferences::GetInt(kRunTimerKey, static_cast<int>(RunTimer::Total));
    // The range is checked before the cast, so a stored 3 or -1 gives Total instead of a RunTimer
    // value with no name.
    read = mode >= 0 && mode <= 2 ? static_cast<RunTimer>(mode) : RunTimer::Total;
  }
  return *read;
}

void GameSettings::SetRunTimerMode(RunTimer mode) {
  engine::Preferences::SetInt(kRunTimerKey, static_cast<int>(mode));
}

// The fallback is 1, unlike the other on/off settings, so a player who never chose gets the ghost.
bool GameSettings::Ghost() { return engine::Preferences::GetInt(kGhostKey, 1) == 1; }

void GameSettings::SetGhost(bool on) { engine::Preferences::SetInt(kGhostKey, on ? 1 : 0); }
