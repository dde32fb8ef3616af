#include "game/ui/GamePlayUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Window.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/trial/TimeTrial.h"
#include "game/ui/TextFields.h"

namespace {

bool ShowsInScene(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

std::string MinutesAndSeconds(float seconds) {
  const long whole = std::lround(std::max(0.0f, seconds));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", whole / 60, whole % 60);
  return buffer;
}

}  // namespace

void GamePlayUI::Reflect(engine::FieldVisitor& v) {
  v("menuSceneName", menuSceneName);
  v("winPanelRef", winPanelRef);
  v("losePanelRef", losePanelRef);
  v("pausePanelRef", pausePanelRef);
  v("pauseButtonRef", pauseButtonRef);
  v("tokenCountGroup", tokenCountGroup);
  v("tokenCountText", tokenCountText);
  v("leftButton", leftButton);
  v("rightButton", rightButton);
  v("inputLayouts", inputLayouts);
  v("loseCauseText", loseCauseText);
  v("endTitleText", endTitleText);
  v("endStatsText", endStatsText);
  v("sparkCounter", sparkCounter);
  v("endStatsFormat", endStatsFormat);
}

void GamePlayUI::Awake() { instance = this; }

void GamePlayUI::OnEnable() {
  engine::Window::FocusChanged().Add(this, [this](bool focused) { OnFocusChanged(focused); });
}

void GamePlayUI::Start() {
  // The HUD owns the time scale: a level starts at the player's chosen game speed.
  engine::Time::SetTimeScale(GameSettings::PlaySpeed());
  if (GameController* controller = GameController::Instance()) {
    controller->tokenCountChanged.Add(this, [this](int32_t change) { OnTokenCountChanged(change); });
    controller->characterChanged.Add(this, [this] { ApplyTouchLayout(); });
  }
  ApplyTouchLayout();
}

void GamePlayUI::Update() {
  // Escape toggles: a second press closes the panel as its Continue button does.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (ShowsInScene(pausePanelRef))
      Continue();
    else
      Pause();
  }
  if (ShowsInScene(losePanelRef) && engine::Input::GetKeyDown(engine::Key::R)) Restart();
  FollowInputDevice();
}

void GamePlayUI::OnDisable() {
  engine::Window::FocusChanged().RemoveAll(this);
  // Leaving the level: the menu and other scenes run at normal speed; the assist speed is the
  // level's, set again when a level's HUD starts.
  engine::Time::SetTimeScale(1);
}

void GamePlayUI::OnDestroy() {
  if (GameController* controller = GameController::Instance()) {
    controller->tokenCountChanged.RemoveAll(this);
    controller->characterChanged.RemoveAll(this);
  }
}

void GamePlayUI::Pause() {
  SetActiveAndPause(pausePanelRef.Get());
  if (pauseButtonRef) pauseButtonRef->SetActive(false);
}

void GamePlayUI::Continue() {
  if (EndPanelShowing()) {
    // Escape opened the pause panel over the win or lose panel: back to that panel, still stopped.
    if (pausePanelRef) pausePanelRef->SetActive(false);
    return;
  }
  SetDeactiveAndUnpause(pausePanelRef.Get());
  if (pauseButtonRef) pauseButtonRef->SetActive(true);
}

void GamePlayUI::ShowWinPanel() {
  SetActiveAndPause(winPanelRef.Get());
  if (pauseButtonRef) pauseButtonRef->SetActive(false);
}

void GamePlayUI::ShowEndPanel(const std::string& title) {
  if (endTitleText) endTitleText->SetText(title);
  if (endStatsText) {
    const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
    const SparkCounter* counter = sparkCounter.Get();
    std::string stats = TextFields::Replace(endStatsFormat, "{sparks}", std::to_string(counter ? counter->Taken() : 0));
    stats = TextFields::Replace(stats, "{total}", std::to_string(counter ? counter->totalSparks : 0));
    const TimeTrial* trial = TimeTrial::Current();
    stats = TextFields::Replace(stats, "{time}", MinutesAndSeconds(trial ? static_cast<float>(trial->RunSeconds()) : 0));
    endStatsText->SetText(TextFields::Replace(stats, "{deaths}", std::to_string(game ? game->RunDeaths() : 0)));
  }
  ShowWinPanel();
}

void GamePlayUI::ShowLosePanel() {
  SetActiveAndPause(losePanelRef.Get());
  if (pauseButtonRef) pauseButtonRef->SetActive(false);
}

void GamePlayUI::LoseAfter(const std::string& cause, float delay) {
  if (losing_ || EndPanelShowing()) return;
  losing_ = true;
  if (GameInstance::HasInstance()) GameInstance::Instance()->AddRunDeath();
  StartRoutine(ShowLosePanelAfter(cause, delay));
}

engine::Routine GamePlayUI::ShowLosePanelAfter(std::string cause, float delay) {
  // A beat to see what happened before the panel covers it.
  co_await engine::WaitSeconds{delay};
  if (!cause.empty() && loseCauseText) loseCauseText->SetText(cause);
  ShowLosePanel();
}

void GamePlayUI::Restart() {
  if (!GameInstance::HasInstance()) {
    engine::Log::Error("GamePlayUI: Restart without a game instance");
    return;
  }
  GameInstance::Instance()->StartSavedGame();
}

void GamePlayUI::GoToMenu() { engine::World::Get().LoadScene(menuSceneName); }

void GamePlayUI::SetActiveAndPause(engine::GameObject* panel) {
  if (panel) panel->SetActive(true);
  engine::Time::SetTimeScale(0);
}

void GamePlayUI::SetDeactiveAndUnpause(engine::GameObject* panel) {
  if (panel) panel->SetActive(false);
  // Running time goes at the player's chosen game speed: 1 unless the settings slow the game down.
  engine::Time::SetTimeScale(GameSettings::PlaySpeed());
}

bool GamePlayUI::EndPanelShowing() const { return ShowsInScene(winPanelRef) || ShowsInScene(losePanelRef); }

void GamePlayUI::OnTokenCountChanged(int32_t /*change*/) {
  const GameController* controller = GameController::Instance();
  if (tokenCountText && controller) tokenCountText->SetText(std::to_string(controller->Token()));
  engine::CanvasGroup* group = tokenCountGroup.Get();
  if (!group) return;
  // Every change starts a sequence of its own; one still running goes on beside it.
  engine::TweenSequence sequence = engine::Tweens::Sequence();
  group->GetGameObject().SetActive(true);
  sequence.Append(engine::UITweens::Alpha(*group), 1, 0.5f)
      .AppendInterval(3)
      .Append(engine::UITweens::Alpha(*group), 0, 0.5f);
}

void GamePlayUI::ApplyTouchLayout() {
  if (!touchButtonsShown_) return;
  const GameController* controller = GameController::Instance();
  const PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  const CharacterInput* input = character ? character->GetComponent<CharacterInput>() : nullptr;
  if (!input) return;
  for (const InputLayoutEntry& layout : inputLayouts) {
    if (layout.layoutID != input->touchInputLayoutID) continue;
    for (const InputLayoutButtonEnableEntry& entry : layout.buttonsEnable)
      if (entry.button) entry.button->SetActive(entry.enabled);
    return;
  }
}

void GamePlayUI::FollowInputDevice() {
  for (const engine::PointerEvent& e : engine::Input::PointerEvents()) {
    if (e.type != engine::PointerEventType::Down || touchButtonsShown_) continue;
    touchButtonsShown_ = true;
    ApplyTouchLayout();
    return;
  }
  if (!touchButtonsShown_) return;
  // The character's named buttons come from keys and pads; its touch buttons press it directly.
  const GameController* controller = GameController::Instance();
  const PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  const CharacterInput* input = character ? character->GetComponent<CharacterInput>() : nullptr;
  if (!input) return;
  bool pressed = !input->ShootAllButton().empty() && engine::Input::GetButtonDown(input->ShootAllButton());
  for (const std::string& name : input->ShootButtons()) pressed = pressed || engine::Input::GetButtonDown(name);
  if (pressed) HideTouchButtons();
}

void GamePlayUI::HideTouchButtons() {
  touchButtonsShown_ = false;
  for (const InputLayoutEntry& layout : inputLayouts)
    for (const InputLayoutButtonEnableEntry& entry : layout.buttonsEnable)
      if (entry.button) entry.button->SetActive(false);
}

void GamePlayUI::OnFocusChanged(bool focused) {
  // Only while playing: over a panel, time stands still already. Coming back does not resume.
  if (!focused && !ShowsInScene(pausePanelRef) && !EndPanelShowing()) Pause();
}
