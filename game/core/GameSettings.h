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

  // The language of the texts: the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), or one chosen.
  enum class LanguageChoice { Auto = 0, English = 1, German = 2 };
  [[nodiscard]] static LanguageChoice Language();
  // Stores the choice and switches the message catalogue to it.
  static void SetLanguage(LanguageChoice choice);
  // Switches the message catalogue to the stored choice (at start).
  static void ApplyLanguage();

  // Reduced flashing: flashes (the engine flame's burst, say) are dimmed to a soft glow. SDL 2 cannot
  // tell whether the desktop asks for reduced motion, so this is the player's choice alone.
  [[nodiscard]] static bool ReducedFlashing();
  static void SetReducedFlashing(bool reduced);
  // How bright a flash may be, 0..1: multiply a flash's peak alpha or brightness by it.
  [[nodiscard]] static float FlashStrength();

  // The on-screen touch buttons: their size (as designed at Medium) and how opaque they are
  // (100, 75 or 50 % of their designed look; anything else is taken as 100).
  enum class TouchSize { Small = 0, Medium = 1, Large = 2 };
  [[nodiscard]] static TouchSize TouchButtonSize();
  static void SetTouchButtonSize(TouchSize size);
  [[nodiscard]] static float TouchButtonScale();
  [[nodiscard]] static int TouchButtonOpacityPercent();
  static void SetTouchButtonOpacityPercent(int percent);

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
