#pragma once
// The level's overlay: the token counter that shows briefly on every change, pause and continue,
// the win and lose panels, restart from the last save, back to the menu, and the touch buttons of
// the current character. It owns the game's time scale: a panel that interrupts play sets it to 0,
// continuing sets it back to the running speed (1, or the slower game speed of the settings), and
// so does disabling the HUD (a scene unload too), so no scene starts with stopped time. Pause, Continue, the panels, Restart and GoToMenu
// are meant for designer-bound controls as well.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/data/MessageCatalog.h"
#include "engine/input/InputButton.h"
#include "engine/math/Vec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/ui/InputLayoutEntry.h"
#include "game/ui/SparkCounter.h"

class CharacterInput;

class GamePlayUI final : public engine::Component {
 public:
  // The HUD made last; never cleared.
  [[nodiscard]] static GamePlayUI* Instance() { return instance.Get(); }

  std::string menuSceneName;
  engine::Ref<engine::GameObject> winPanelRef;
  engine::Ref<engine::GameObject> losePanelRef;
  engine::Ref<engine::GameObject> pausePanelRef;
  engine::Ref<engine::GameObject> pauseButtonRef;
  engine::Ref<engine::CanvasGroup> tokenCountGroup;
  engine::Ref<engine::UIText> tokenCountText;
  // Two touch buttons, for designers; nothing here reads them.
  engine::Ref<engine::GameObject> leftButton;
  engine::Ref<engine::GameObject> rightButton;
  std::vector<InputLayoutEntry> inputLayouts;
  // The lose panel's headline, which says what ended the run.
  engine::Ref<engine::UIText> loseCauseText;
  // The end panel's headline and its line of the run's sparks, time and deaths.
  engine::Ref<engine::UIText> endTitleText;
  engine::Ref<engine::UIText> endStatsText;
  // The end panel's box, in the good ending's colour or the lesser ending's dimmer one, so that a
  // player sees at a glance which ending this is.
  engine::Ref<engine::UIImage> endBoxImage;
  engine::Color goodEndColor{0.1f, 0.25f, 0.15f, 0.95f};
  engine::Color lesserEndColor{0.2f, 0.18f, 0.15f, 0.95f};
  engine::Ref<SparkCounter> sparkCounter;
  std::string endStatsFormat = engine::Translatable("Sparks {sparks}/{total}   Time {time}   Deaths {deaths}");
  // The run timer (top of the screen, as the settings ask) and the end panel's comparison of the
  // run with the best run: the total and each chapter, named by `chapterNames`.
  engine::Ref<engine::UIText> runTimerText;
  engine::Ref<engine::UIText> endSplitsText;
  std::vector<std::string> chapterNames;

  void Pause();
  // Hides the pause panel. Time runs again only when no win or lose panel is up: a character
  // that lost must not fly on behind the lose panel.
  void Continue();
  void ShowWinPanel();
  // The win panel at the end of the level, headed by `title`, with the run's figures, in the
  // good ending's colour or the lesser ending's.
  void ShowEndPanel(const std::string& title, bool good);
  void ShowLosePanel();
  // A death: counts it, then after `delay` seconds of game time (the splash or the clang plays
  // meanwhile) shows the lose panel headed by `cause` (the designed headline when empty). Only the
  // first death of a run counts; later calls, and calls over a win or lose panel, do nothing.
  void LoseAfter(const std::string& cause, float delay);
  [[nodiscard]] bool IsLosing() const { return losing_; }
  // The touch buttons show until a keyboard or gamepad press and come back with a touch or click.
  [[nodiscard]] bool TouchButtonsShown() const { return touchButtonsShown_; }
  // Starts the level again from the last save.
  void Restart();
  void GoToMenu();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetActiveAndPause(engine::GameObject* panel);
  void SetDeactiveAndUnpause(engine::GameObject* panel);
  void OnTokenCountChanged(int32_t change);
  void ApplyTouchLayout();
  void FollowInputDevice();
  // The input of the character played now, if any.
  [[nodiscard]] CharacterInput* PlayedCharacterInput();
  void HideTouchButtons();
  void ShowRunTimer();
  [[nodiscard]] std::string ChapterName(size_t index) const;
  // The end panel's lines: this run against the best, in total and chapter by chapter.
  [[nodiscard]] std::string RunComparison() const;
  engine::Routine ShowLosePanelAfter(std::string cause, float delay);
  void OnFocusChanged(bool focused);
  // Shows the pause panel when the level is being played (no panel stops it already).
  void PauseIfPlaying();
  [[nodiscard]] bool EndPanelShowing() const;

  static inline engine::Ref<GamePlayUI> instance;
  bool losing_ = false;
  bool touchButtonsShown_ = true;
  // What the run timer shows now (its tenths of a second, and the splits it names).
  int64_t timerTenths_ = -1;
  size_t timerSplits_ = 0;
  // Looked at every frame for the presses that hide the touch buttons.
  engine::ComponentCache<CharacterInput> characterInput_;
  // Resolved on first use (and tried again while the settings define no such button).
  engine::InputButton pauseButton_;
  engine::InputButton restartButton_;
};
