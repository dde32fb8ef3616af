#pragma once
// The player's settings kept in the preferences, read wherever they apply. Each setter writes the
// preference at once. Volumes live with the audio (Audio::MusicVolume and friends).
class GameSettings final {
 public:
  GameSettings() = delete;

  // Game speed as a time scale: 1, 0.75 or 0.5 (an assist for players who need more time).
  [[nodiscard]] static float PlaySpeed();
  [[nodiscard]] static int GameSpeedPercent();
  // Sets 100, 75 or 50; anything else is taken as 100.
  static void SetGameSpeedPercent(int percent);

  // Story pages at the start of the level are skipped (endings still show).
  [[nodiscard]] static bool SkipStoryPages();
  static void SetSkipStoryPages(bool skip);

  [[nodiscard]] static bool Fullscreen();
  static void SetFullscreen(bool fullscreen);

  // The run timer in play: off, the run's total, or the total with each chapter's split.
  enum class RunTimer { Off = 0, Total = 1, Splits = 2 };
  [[nodiscard]] static RunTimer RunTimerMode();
  static void SetRunTimerMode(RunTimer mode);

  // The best run's ghost flies beside the player (on unless turned off).
  [[nodiscard]] static bool Ghost();
  static void SetGhost(bool on);
};
