#include "game/ui/GamePlayUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/MessageCatalog.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/AppLifecycle.h"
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

// 1:23.4, or 12:03.5
std::string RunClock(double seconds) {
  // Beyond 999 minutes the clock stands at its last figure.
  const int tenths = static_cast<int>(std::floor(std::clamp(seconds, 0.0, 59999.9) * 10));
  // Written digit by digit: the HUD makes it ten times a second, and a format string cost more than
  // the rest of the HUD's frame.
  char buf[16];
  char* end = std::to_chars(buf, buf + 4, tenths / 600).ptr;
  const int secondsOfMinute = tenths / 10 % 60;
  *end++ = ':';
  *end++ = static_cast<char>('0' + secondsOfMinute / 10);
  *end++ = static_cast<char>('0' + secondsOfMinute % 10);
  *end++ = '.';
  *end++ = static_cast<char>('0' + tenths % 10);
  return std::string(buf, end);
}

// +1.2 s, -0.4 s: slower or faster than the best.
std::string RunDifference(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f s", seconds);
  return buf;
}

bool ShowsInScene(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

// Whether the named button went down in this frame; `button` keeps what the name stands for.
bool WentDown(engine::InputButton& button, std::string_view name) {
  if (!button.Valid()) button = engine::Input::FindButton(name);
  return engine::Input::GetButtonDown(button);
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
  v("endBoxImage", endBoxImage);
  v("goodEndColor", goodEndColor);
  v("lesserEndColor", lesserEndColor);
  v("sparkCounter", sparkCounter);
  v("runTimerText", runTimerText);
  v("endSplitsText", endSplitsText);
  v("chapterNames", chapterNames);
  v("endStatsFormat", endStatsFormat);
}

void GamePlayUI::Awake() { instance = this; }

void GamePlayUI::OnEnable() {
  engine::Window::FocusChanged().Add(this, [this](bool focused) { OnFocusChanged(focused); });
  // A phone may come back to the level without a focus event; it always comes back paused.
  engine::AppLifecycle::WentToBackground().Add(this, [this] { PauseIfPlaying(); });
  engine::AppLifecycle::CameToForeground().Add(this, [this] { PauseIfPlaying(); });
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
  // Pause (Escape by default) toggles: a second press closes the panel as its Continue button does.
  if (WentDown(pauseButton_, "Pause")) {
    if (ShowsInScene(pausePanelRef))
      Continue();
    else
      Pause();
  }
  if (ShowsInScene(losePanelRef) && WentDown(restartButton_, "Restart")) Restart();
  FollowInputDevice();
  // The run's clock: game time, so it stands still on every panel; the ending's start stops it (the
  // run is over once the keeper is home, however long the ending's pages take).
  const GameController* controller = GameController::Instance();
  const bool ended = controller && controller->Status() == GamePlayStatus::Ended;
  if (!EndPanelShowing() && !ended && GameInstance::HasInstance())
    // As much as the level played: a frame longer than the longest step counts as that step.
    GameInstance::Instance()->AddRunSeconds(std::min(engine::Time::DeltaTime(), engine::Time::MaximumDeltaTime()));
  ShowRunTimer();
}

std::string GamePlayUI::ChapterName(size_t index) const {
  return index < chapterNames.size() ? engine::Tr(chapterNames[index])
                                     : engine::Tr("Chapter {1}", {std::to_string(index + 1)});
}

void GamePlayUI::ShowRunTimer() {
  engine::UIText* text = runTimerText.Get();
  if (!text) return;
  const GameSettings::RunTimer mode = GameSettings::RunTimerMode();
  // The timer's box shows and hides with it.
  engine::Transform* box = text->GetTransform().Parent();
  (box ? box->GetGameObject() : text->GetGameObject()).SetActive(mode != GameSettings::RunTimer::Off);
  if (mode == GameSettings::RunTimer::Off) return;
  const double now = TimeTrial::RunSeconds();
  const TimeTrial* trial = TimeTrial::Current();
  // With splits: the chapter just finished, against the best run's, for a few seconds.
  const GhostTrack::Split* split = nullptr;
  if (mode == GameSettings::RunTimer::Splits && trial && !trial->Track().splits.empty() &&
      now - trial->Track().splits.back().t < 5)
    split = &trial->Track().splits.back();
  // The text changes ten times a second: made again only then, not every frame.
  const int64_t tenths = static_cast<int64_t>(std::floor(std::max(now, 0.0) * 10));
  const size_t splitsShown = split ? trial->Track().splits.size() : 0;
  if (tenths == timerTenths_ && splitsShown == timerSplits_) return;
  timerTenths_ = tenths;
  timerSplits_ = splitsShown;
  std::string shown = RunClock(now);
  if (split) {
    const auto& splits = trial->Track().splits;
    const size_t finished = splits.size() - 1;
    const double took = split->t - (finished > 0 ? splits[finished - 1].t : 0);
    shown.append("\n").append(ChapterName(finished)).append(" ").append(RunClock(took));
    if (trial->Best() && finished < trial->Best()->chapters.size())
      shown.append(" (").append(RunDifference(took - trial->Best()->chapters[finished])).append(")");
  }
  text->SetText(std::move(shown));
}

void GamePlayUI::OnDisable() {
  engine::Window::FocusChanged().RemoveAll(this);
  engine::AppLifecycle::WentToBackground().RemoveAll(this);
  engine::AppLifecycle::CameToForeground().RemoveAll(this);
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
    // The pause button stays hidden on purpose, as that panel left it: with time stopped and the
    // run over, pausing has nothing to stop, and the panel's own buttons are the ways on.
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

void GamePlayUI::ShowEndPanel(const std::string& title, bool good) {
  if (endTitleText) endTitleText->SetText(title);
  if (endBoxImage) endBoxImage->color = good ? goodEndColor : lesserEndColor;
  if (endStatsText) {
    const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
    const SparkCounter* counter = sparkCounter.Get();
    std::string stats =
        TextFields::Replace(engine::Tr(endStatsFormat), "{sparks}", std::to_string(counter ? counter->Taken() : 0));
    stats = TextFields::Replace(stats, "{total}", std::to_string(counter ? counter->totalSparks : 0));
    stats = TextFields::Replace(stats, "{time}", RunClock(game ? game->RunSeconds() : 0));
    endStatsText->SetText(TextFields::Replace(stats, "{deaths}", std::to_string(game ? game->RunDeaths() : 0)));
  }
  if (engine::UIText* splits = endSplitsText.Get()) splits->SetText(RunComparison());
  ShowWinPanel();
}

std::string GamePlayUI::RunComparison() const {
  const TimeTrial* trial = TimeTrial::Current();
  if (!trial || !trial->LastResult()) return "";
  const TimeTrial::Result& result = *trial->LastResult();
  const std::optional<BestRecord>& best = result.best;
  const std::string total = RunClock(result.run.total);
  std::string text = !best             ? engine::Tr("Your first time: {1}", {total})
                     : result.newBest ? engine::Tr("New best: {1} ({2})",
                                                   {total, RunDifference(result.run.total - best->total)})
                                      : engine::Tr("{1}, best {2} ({3})", {total, RunClock(best->total),
                                                                            RunDifference(result.run.total - best->total)});
  for (size_t i = 0; i < result.run.chapters.size(); ++i) {
    text.append("\n").append(ChapterName(i)).append(" ").append(RunClock(result.run.chapters[i]));
    if (best && i < best->chapters.size())
      text.append(" (").append(RunDifference(result.run.chapters[i] - best->chapters[i])).append(")");
  }
  return text;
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
  const CharacterInput* input = PlayedCharacterInput();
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
  CharacterInput* input = PlayedCharacterInput();
  if (input && input->AnyShootButtonDown()) HideTouchButtons();
}

CharacterInput* GamePlayUI::PlayedCharacterInput() {
  const GameController* controller = GameController::Instance();
  const PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  return characterInput_.Of(character ? &character->GetGameObject() : nullptr);
}

void GamePlayUI::HideTouchButtons() {
  touchButtonsShown_ = false;
  for (const InputLayoutEntry& layout : inputLayouts)
    for (const InputLayoutButtonEnableEntry& entry : layout.buttonsEnable)
      if (entry.button) entry.button->SetActive(false);
}

void GamePlayUI::OnFocusChanged(bool focused) {
  // Coming back does not resume.
  if (!focused) PauseIfPlaying();
}

void GamePlayUI::PauseIfPlaying() {
  // Over a panel, time stands still already.
  if (!ShowsInScene(pausePanelRef) && !EndPanelShowing()) Pause();
}
