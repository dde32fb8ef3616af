#include "game/pilot/Pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Preferences.h"
#include "engine/data/ProjectSettings.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/level/DeathTrigger.h"
#include "game/pilot/PilotWaypoint.h"
#include "game/player/CharacterInput.h"
#include "game/player/EngineController.h"
#include "game/player/EngineData.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CollectableToken.h"
#include "game/save/GameSave.h"
#include "game/ui/GameEndingUIShowing.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/MenuUI.h"

namespace {

using engine::Log;

Pilot* gCurrent = nullptr;

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
// Flight limits: the pilot asks for no more speed than a person keeps under control.
constexpr float kCruiseSpeed = 3.0f;
constexpr float kApproachGain = 1.2f;
// How far ahead the turn is judged, and how much a wrong turn weighs against a wrong speed.
constexpr float kTurnHorizon = 0.35f;
constexpr float kTurnWeight = 0.0004f;
constexpr float kSpinWeight = 0.00002f;
// The steepest lean asked of a craft, degrees from upright.
constexpr float kMaxLean = 25.0f;
// How far ahead a shot's spin is judged, and the tilt it may head for.
constexpr float kTiltHorizon = 0.8f;
constexpr float kTiltLimit = 20.0f;
// Pairs of shots: the lean wanted per unit of horizontal speed wanted.
constexpr float kLeanPerSpeed = 8.0f;  // degrees of lean per unit/s of horizontal speed wanted
// The fastest sink asked of a craft flown by pairs.
constexpr float kPairSinkSpeed = 1.5f;
// At rest: below this speed for this long running (game time). A take-off pushes straight up until
// the craft has climbed this far, for this long at most.
constexpr float kRestSpeed = 0.1f;
constexpr float kRestSeconds = 0.1f;
constexpr float kTakeOffClimb = 1.0f;
constexpr float kTakeOffSeconds = 3.0f;
// A press queued in a frame is latched in the next, handed to the engine in that frame's update and
// fired in the physics step after: it acts this many frames (plus part of a step) after the state
// it was chosen from. Measured in frames and steps, so the pilot flies alike at any frame rate.
constexpr float kPressFrames = 2.0f;
constexpr float kPressStepShare = 0.5f;
// Rounding room when frames are counted in steps (two frames of 1/20 s are five steps of 0.02 s).
constexpr float kStepCountSlack = 1e-3f;

// The game time a frame moves the world by, as the frame loop feeds it to the physics: at most the
// maximum delta, however long the frame (a script may ask for frames of 1e30 s).
float FrameSeconds() { return std::min(engine::Time::DeltaTime(), engine::Time::MaximumDeltaTime()); }

// Seconds from the state the pilot reads to the physics step in which a press made now acts.
float PressLatency() {
  return kPressFrames * FrameSeconds() + kPressStepShare * engine::Time::FixedDeltaTime();
}
// A pair's timing in game time: the second shot comes this long after the lead's at most, and a
// pair that has not fired both this long after the second press is given up.
constexpr float kPairMaxGapSeconds = 0.13f;
constexpr float kPairGiveUpSeconds = 0.2f;
// The furthest from upright (degrees) a two-engine craft's tilt may settle before a lone shot turns
// it back; and the least angular drag for which the settled tilt is worth reckoning.
constexpr float kSettleLimit = 45.0f;
constexpr float kMinDrag = 0.05f;
// How long the lose panel is read before R.
constexpr float kLoseReadSeconds = 0.5f;
// One-engine flight: how far ahead (seconds at the present speed) the height is judged, how fast a
// height error is closed, and the steepest climb and sink asked for.
constexpr float kSingleLead = 0.4f;
constexpr float kSingleHeightGain = 2.5f;
constexpr float kSingleMaxClimb = 3.0f;
constexpr float kSingleMaxSink = 3.0f;
// The most a one-engine craft may lean (degrees) and still fire: forward, and back (leaning back
// turns its forward push upward, so it climbs on the spot instead of flying on).
constexpr float kSingleMaxTilt = 25.0f;
constexpr float kSingleMaxBackTilt = 8.0f;
// How near (along x) a death zone's middle counts as below the craft.
constexpr float kOverDeathReach = 5.0f;
// How near (along x) a death zone must be before a dive into it leaves the route.
constexpr float kDiveReach = 8.0f;
// How long (s) a diving craft's speed forward carries it on after it lets go.
constexpr float kDiveDriftSeconds = 1.0f;
// Resting with nothing worth firing for this long: fire anyway to tip over and try again.
constexpr float kNudgeSeconds = 1.5f;
// The pause: how long the panel is looked at, how long a key is given to show its effect before it
// is pressed again (or the panel given up on), and how many buttons are tabbed through at most.
constexpr float kPauseLookSeconds = 1.0f;
constexpr float kPauseKeySeconds = 0.25f;
constexpr float kPausePanelSeconds = 2.0f;
constexpr int kPauseMaxTabs = 8;
constexpr const char* kContinueButton = "Continue";

float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// How far (degrees) a craft spinning at `spin` degrees/s turns in `seconds` while angular drag
// slows it: the spin dies as exp(-drag t).
float TurnUnderDrag(float spin, float drag, float seconds) {
  if (drag < kMinDrag) return spin * seconds;
  return spin / drag * (1.0f - std::exp(-drag * seconds));
}

// The time a craft spinning at `spin` takes to turn `turn` degrees under angular drag, no more than
// kPairMaxGapSeconds; 0 when the spin turns it the other way.
float GapForTurn(float turn, float spin, float drag) {
  if (turn * spin <= 0) return 0;
  if (drag < kMinDrag) return std::min(turn / spin, kPairMaxGapSeconds);
  const float share = turn * drag / spin;  // of the whole turn the spin has left in it
  if (share >= 1.0f) return kPairMaxGapSeconds;
  return std::min(-std::log(1.0f - share) / drag, kPairMaxGapSeconds);
}

bool Inside(const engine::GameObject& object, const engine::GameObject& panel) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (&t->GetGameObject() == &panel) return true;
  return false;
}

// The spark within kSparkReach of a collect waypoint, nearest first.
constexpr float kSparkReach = 2.0f;
engine::Ref<CollectableToken> NearestSpark(const std::vector<CollectableToken*>& sparks, engine::Vec2 at) {
  CollectableToken* nearest = nullptr;
  float best = kSparkReach;
  for (CollectableToken* spark : sparks) {
    const float d = (Xy(spark->GetTransform().Position()) - at).Length();
    if (d <= best) {
      best = d;
      nearest = spark;
    }
  }
  return nearest ? engine::Ref<CollectableToken>(*nearest) : engine::Ref<CollectableToken>{};
}

std::string Clock(double seconds) {
  const auto whole = static_cast<long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

Pilot::Pilot() : previous_(gCurrent) {
  gCurrent = this;
  held_.reserve(8);
  want_.reserve(8);
  // Velocity loops: the output is the velocity change wanted over the next shot period.
  for (VantleUtils::PIDController* pid : {&pidX_, &pidY_}) {
    pid->SetKP(1.0f);
    // No integral: a craft resting on the ground would wind it up for ever.
    pid->SetKI(0.0f);
    pid->SetKD(0.0f);
  }
}

Pilot::~Pilot() {
  if (gCurrent == this) gCurrent = previous_;
}

Pilot* Pilot::Current() { return gCurrent; }

void Pilot::Engage(const Settings& settings) {
  settings_ = settings;
  outcome_ = Outcome::Flying;
  waypointsRead_ = false;
  placed_ = false;
  flownBefore_ = false;
  index_ = 0;
  furthest_ = 0;
  gameSeconds_ = 0;
  lastProgress_ = 0;
  holdStarted_ = -1;
  idleSince_ = 0;
  restedAt_ = -1;
  stillSince_ = -1;
  deaths_ = 0;
  loseSeen_ = false;
  restartWait_ = 0;
  dived_ = false;
  pause_ = PauseStep::Flying;
  paused_ = false;
  pauseSeconds_ = 0;
  pauseTries_ = 0;
  diveZone_.reset();
  plunging_ = false;
  totalSparks_ = 0;
  lastCharacter_ = {};
  line_.clear();
  Log::Info("Pilot: engaged" + std::string(settings.skipSparks ? " (skipping sparks)" : ""));
}

void Pilot::Disengage() {
  ReleaseAll();
  if (outcome_ == Outcome::Flying) outcome_ = Outcome::Idle;
}

void Pilot::AfterSceneLoad() {
  // A new scene: its own waypoints and character; the progress made so far stays.
  waypointsRead_ = false;
  placed_ = false;
  lastCharacter_ = {};
  loseSeen_ = false;
  restartWait_ = 0;
  // A pause cut short by the reload (a restart from the panel behind it) is tried again.
  pause_ = PauseStep::Flying;
  // Buttons still held from the old scene go up; a person lets go when the level reloads.
  ReleaseAll();
}

void Pilot::ReadWaypoints() {
  waypointsRead_ = true;
  waypoints_.clear();
  struct Found {
    const PilotWaypoint* point;
    std::string path;
  };
  std::vector<Found> found;
  for (const PilotWaypoint* w : engine::World::Get().FindObjectsOfType<PilotWaypoint>()) {
    if (w->collect && settings_.skipSparks) continue;
    found.push_back({w, w->GetGameObject().Path()});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.point->order != b.point->order ? a.point->order < b.point->order : a.path < b.path;
  });
  const std::vector<CollectableToken*> sparks =
      engine::World::Get().FindObjectsOfType<CollectableToken>(true);
  bool anyEnd = false;
  for (const Found& f : found) {
    Waypoint w;
    w.position = Xy(f.point->GetTransform().Position());
    w.radius = std::max(f.point->radius, 0.1f);
    w.holdSeconds = f.point->holdSeconds;
    w.end = f.point->end;
    w.order = f.point->order;
    w.name = f.point->GetGameObject().Name();
    if (f.point->collect) w.spark = NearestSpark(sparks, w.position);
    anyEnd = anyEnd || w.end;
    waypoints_.push_back(std::move(w));
  }
  if (!anyEnd && !waypoints_.empty()) waypoints_.back().end = true;
  levelHasEnding_ = engine::World::Get().FindObjectOfType<GameEndingUIShowing>() != nullptr;
  // Sparks of this level, collected or not (a collected one may be gone from a continued level).
  totalSparks_ = std::max(totalSparks_, static_cast<int>(sparks.size()));
}

uint64_t Pilot::StepCount() {
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  return physics ? physics->StepCount() : 0;
}

int Pilot::TokenCount() const {
  const GameController* controller = GameController::Instance();
  return controller ? controller->Token() : 0;
}

void Pilot::SetHeld(const std::string& button, bool held) {
  if (button.empty()) return;
  Held* entry = nullptr;
  for (Held& h : held_)
    if (h.button == button) entry = &h;
  if (!entry) {
    if (!held) return;
    held_.push_back({button, false});
    entry = &held_.back();
  }
  if (entry->held == held) return;
  entry->held = held;
  if (held) {
    (void)engine::HeadlessInput::HoldButton(button);
  } else {
    (void)engine::HeadlessInput::ReleaseButton(button);
  }
}

void Pilot::ReleaseAll() {
  pairStarted_ = -1;
  for (Held& h : held_) {
    if (h.held) (void)engine::HeadlessInput::ReleaseButton(h.button);
    h.held = false;
  }
}

void Pilot::Finish(Outcome outcome, const std::string& what) {
  ReleaseAll();
  outcome_ = outcome;
  const int total = std::max(totalSparks_, TokenCount());
  line_ = "pilot: " + what + " in " + Clock(gameSeconds_) + " game time, sparks " +
          std::to_string(TokenCount()) + "/" + std::to_string(total) + ", deaths " + std::to_string(deaths_);
  Log::Info(line_);
  if (onFinished) onFinished(outcome);
}

void Pilot::WatchMenu() {
  const bool person = engine::Input::PersonActivity();
  if (demo_) {
    if (person || outcome_ == Outcome::ReachedEnd || outcome_ == Outcome::Stuck) EndDemo();
    return;
  }
  const bool inMenu = !GameController::Instance() && engine::World::Get().FindObjectOfType<MenuUI>();
  if (!inMenu || person || outcome_ == Outcome::Flying) {
    idleSeconds_ = 0;
    return;
  }
  idleSeconds_ += engine::Time::UnscaledDeltaTime();
  if (idleSeconds_ >= kDemoIdleSeconds) StartDemo();
}

void Pilot::StartDemo() {
  idleSeconds_ = 0;
  GameInstance* instance = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  if (!instance || !instance->GameSave()) return;
  demoMenuScene_ = engine::World::Get().ActiveSceneName();
  // New Game and every checkpoint save: the demo's progress stays in memory, so the player's
  // files are as they were whatever ends the run (a quit, a signal, a crash).
  engine::Paths::SetPersistentDataInMemory(true);
  Log::Info("Pilot: the menu was idle for " + std::to_string(static_cast<int>(kDemoIdleSeconds)) +
            " s; the demo starts (its saves stay in memory)");
  demo_ = true;
  instance->StartNewGame();
  Engage(demoSettings_);
}

void Pilot::EndDemo() {
  Disengage();
  demo_ = false;
  idleSeconds_ = 0;
  engine::Paths::SetPersistentDataInMemory(false);
  // Back to what the files hold: the player's own progress and settings.
  engine::Preferences::Reload();
  if (GameInstance::HasInstance() && GameInstance::Instance()->GameSave())
    GameInstance::Instance()->GameSave()->Load();
  Log::Info("Pilot: the demo ends; back to the menu");
  engine::World::Get().LoadScene(demoMenuScene_);
}

void Pilot::BeginFrame() {
  if (demoEnabled_) WatchMenu();
  if (outcome_ != Outcome::Flying) return;
  GameController* controller = GameController::Instance();
  // The win panel: the level's ending ran, wherever in its zone the craft came in (the ending
  // takes the craft out of collisions, so it may never come near the end waypoint), and time has
  // stopped, so no stuck timer would ever end the run.
  GamePlayUI* hud = GamePlayUI::Instance();
  if (controller && hud && hud->winPanelRef && hud->winPanelRef->ActiveSelf()) {
    Finish(Outcome::ReachedEnd, "reached the end");
    return;
  }
  if (!controller || controller->Status() != GamePlayStatus::Playing) return;
  gameSeconds_ += FrameSeconds();

  // A death: the keeper is gone from the moment it happened (nothing it does in the beat before the
  // panel counts), then a person reads the lose panel and presses R to fly again from the last
  // checkpoint.
  if (hud && hud->IsLosing() && !(hud->losePanelRef && hud->losePanelRef->ActiveSelf())) {
    ReleaseAll();
    return;
  }
  if (hud && hud->losePanelRef && hud->losePanelRef->ActiveSelf()) {
    ReleaseAll();
    if (!loseSeen_) {
      loseSeen_ = true;
      ++deaths_;
      restartWait_ = kLoseReadSeconds;
      Log::Info("Pilot: died (" + std::to_string(deaths_) + "), restarting from the last checkpoint");
    }
    // The game's clock stands still on the panel: it is read by the wall clock, as a person does.
    if (restartWait_ > 0) {
      restartWait_ -= engine::Time::UnscaledDeltaTime();
      if (restartWait_ <= 0) (void)engine::HeadlessInput::PressButton("Restart");
    }
    return;
  }

  PlayerCharacter* character = controller->PlayerCharacter();
  if (!character) return;
  if (!waypointsRead_) ReadWaypoints();
  if (waypoints_.empty()) {
    Finish(Outcome::Stuck, "stuck: the level has no waypoints");
    return;
  }
  if (hud && StepPause(*hud)) return;
  Fly(*character);
}

bool Pilot::StepPause(const GamePlayUI& hud) {
  // The game's clock stands still on the panel: the pilot waits by the wall clock, as a person does.
  pauseSeconds_ += engine::Time::UnscaledDeltaTime();
  const engine::GameObject* panel = hud.pausePanelRef.Get();
  const bool shown = panel && panel->ActiveInHierarchy();
  auto next = [this](PauseStep step) {
    pause_ = step;
    pauseSeconds_ = 0;
  };
  switch (pause_) {
    case PauseStep::Flying:
      if (shown) {
        // Up without the pilot's Escape: the window lost the focus (or a person pressed Escape).
        // It is closed as the pilot's own pause is.
        ReleaseAll();
        pauseTries_ = 0;
        ownPause_ = false;
        next(PauseStep::Looking);
        Log::Info("Pilot: the pause panel came up; continuing");
        return true;
      }
      if (settings_.pauseAfterOrder < 0 || paused_ || furthest_ == 0 ||
          waypoints_[static_cast<size_t>(furthest_ - 1)].order < settings_.pauseAfterOrder)
        return false;
      // Hands off the engines, then the pause key.
      ReleaseAll();
      (void)engine::HeadlessInput::PressButton("Pause");
      pauseTries_ = 0;
      ownPause_ = true;
      next(PauseStep::Opening);
      Log::Info("Pilot: pausing");
      return true;
    case PauseStep::Opening:
      if (shown) {
        next(PauseStep::Looking);
      } else if (pauseSeconds_ > kPausePanelSeconds) {
        Finish(Outcome::Stuck, "stuck: Escape opened no pause panel");
      }
      return true;
    case PauseStep::Looking:
      if (pauseSeconds_ >= kPauseLookSeconds) {
        (void)engine::HeadlessInput::PressButton("UINext");
        next(PauseStep::Selecting);
      }
      return true;
    case PauseStep::Selecting: {
      // The highlighted button, as the screen shows it: Return once it is the panel's Continue,
      // else Tab on to the next one.
      const engine::UISystem* ui = engine::World::Get().GetSubsystem<engine::UISystem>();
      const engine::UIButton* selected = ui ? ui->Selected() : nullptr;
      if (selected && panel && selected->GetGameObject().Name() == kContinueButton &&
          Inside(selected->GetGameObject(), *panel)) {
        (void)engine::HeadlessInput::PressButton("UISubmit");
        next(PauseStep::Submitting);
      } else if (pauseSeconds_ >= kPauseKeySeconds) {
        if (++pauseTries_ > kPauseMaxTabs) {
          Finish(Outcome::Stuck, "stuck: the pause panel's Continue cannot be reached with Tab");
        } else {
          (void)engine::HeadlessInput::PressButton("UINext");
          next(PauseStep::Selecting);
        }
      }
      return true;
    }
    case PauseStep::Submitting:
      if (!shown) {
        pause_ = PauseStep::Flying;
        paused_ = paused_ || ownPause_;
        Log::Info("Pilot: continued after the pause");
        return false;
      }
      if (pauseSeconds_ > kPausePanelSeconds)
        Finish(Outcome::Stuck, "stuck: Continue left the pause panel up");
      return true;
  }
  return false;
}

void Pilot::NextWaypoint() {
  ++index_;
  // Progress is new ground: a craft that dies and flies the same stretch again and again is stuck
  // all the same.
  if (index_ > furthest_) lastProgress_ = gameSeconds_;
  furthest_ = std::max(furthest_, index_);
  holdStarted_ = -1;
}

void Pilot::MarkRest(engine::Vec2 p) {
  restedAt_ = gameSeconds_;
  restY_ = p.y;
}

int Pilot::PlaceOnRoute(engine::Vec2 p) const {
  // After a respawn, go on from the waypoint nearest the character, never past the furthest one
  // reached. The first placement of a run may start anywhere on the route (a Continue starts at a
  // checkpoint far into the level), and there a waypoint the character is already beyond, on the
  // way to the next one, is not flown back to.
  const int last = static_cast<int>(waypoints_.size()) - 1;
  const int limit = flownBefore_ ? std::min(furthest_, last) : last;
  int nearest = 0;
  float best = 1e30f;
  for (int i = 0; i <= limit; ++i) {
    const float d = (waypoints_[static_cast<size_t>(i)].position - p).Length();
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (!flownBefore_ && nearest < last) {
    const engine::Vec2 here = waypoints_[static_cast<size_t>(nearest)].position;
    const engine::Vec2 leg = waypoints_[static_cast<size_t>(nearest) + 1].position - here;
    const engine::Vec2 along = p - here;
    if (along.x * leg.x + along.y * leg.y > 0) ++nearest;
  }
  return nearest;
}

// The death zone a person set on dying would make for: the nearest still one (water, not a
// swinging blade) ahead of the character, else the nearest behind it.
bool Pilot::NearDeathZone(engine::Vec2 p, float reach) {
  for (const DeathTrigger* zone : engine::World::Get().FindObjectsOfType<DeathTrigger>()) {
    const engine::Collider2D* area = zone->GetComponent<engine::Collider2D>();
    if (!area || area->AttachedRigidbody()) continue;
    if (std::fabs(zone->GetTransform().Position().x - p.x) < reach) return true;
  }
  return false;
}

std::optional<engine::Vec2> Pilot::NextDeathZone(engine::Vec2 p) {
  std::optional<engine::Vec2> ahead, behind;
  for (const DeathTrigger* zone : engine::World::Get().FindObjectsOfType<DeathTrigger>()) {
    const engine::Collider2D* area = zone->GetComponent<engine::Collider2D>();
    if (!area || area->AttachedRigidbody()) continue;
    const engine::Vec2 at = Xy(zone->GetTransform().Position());
    std::optional<engine::Vec2>& side = at.x >= p.x - 1.0f ? ahead : behind;
    if (!side || std::fabs(at.x - p.x) < std::fabs(side->x - p.x)) side = at;
  }
  return ahead ? ahead : behind;
}

void Pilot::Fly(PlayerCharacter& character) {
  engine::Rigidbody2D* body = character.GetGameObject().GetComponent<engine::Rigidbody2D>();
  const CharacterInput* input = character.GetGameObject().GetComponent<CharacterInput>();
  if (!body || !input) return;
  const engine::Vec2 p = body->WorldCenterOfMass();
  const engine::Vec2 v = body->Velocity();
  TakeCharacter(character, p);

  const Waypoint& target = waypoints_[static_cast<size_t>(index_)];
  bool plunge = false;
  engine::Vec2 goal = DiveGoal(character, p, v, plunge);
  const bool diving = goal.x != target.position.x || goal.y != target.position.y;
  switch (FollowRoute(character, p, diving, goal)) {
    case RouteStep::NextWaypoint:
      NextWaypoint();
      return Fly(character);
    case RouteStep::Finished:
      return;
    case RouteStep::Fly:
      break;
  }

  // The velocity wanted: toward the goal, slowing on the way in.
  const engine::Vec2 toGoal = goal - p;
  const float goalDistance = toGoal.Length();
  const float speed = std::min(kCruiseSpeed, kApproachGain * goalDistance);
  engine::Vec2 wanted = goalDistance > 1e-4f ? toGoal * (speed / goalDistance) : engine::Vec2{};

  // Held weightless, the craft is being drawn onto a checkpoint: a person waits for the pull,
  // which sets the craft's pose each step and so cuts a pair of shots in half (a spin left over).
  if (body->GravityScale() == 0.0f) {
    ReleaseAll();
    return;
  }
  const ShotPlan plan = PlanShots(character, *input, *body, p);
  if (plan.count == 0) return;
  // A craft flown by pairs of shots (two engines turning it opposite ways) holds its height on its
  // own account: on a long level leg the slope alone asks for almost no climb, and it sags into
  // what it passes over.
  const bool pairs = plan.count == 2 && plan.shots[0].dw * plan.shots[1].dw < 0;
  // It sinks slower than it climbs: a pair brakes a fall only every shot period.
  if (pairs) wanted.y = std::clamp(kApproachGain * toGoal.y, -kPairSinkSpeed, kCruiseSpeed);

  // What the next shot period should change: the velocity error (through the PID loops) plus
  // what gravity takes away meanwhile. The error is that of the velocity the craft will have when
  // a press made now lands: gravity goes on pulling until then (a tenth of a second at 20 frames a
  // second, enough to sink a two-engine craft into the sea between pairs).
  const engine::Vec2 gravity = engine::ProjectSettings::Current().gravity * body->GravityScale();
  const float dt = std::max(FrameSeconds(), 1e-4f);
  const engine::Vec2 vAtShot = v + gravity * PressLatency();
  const engine::Vec2 need{pidX_.Step(wanted.x, vAtShot.x, dt), pidY_.Step(wanted.y, vAtShot.y, dt)};
  const Aim aim{need, need - gravity * plan.period, body->Rotation(), body->AngularVelocity()};

  const std::vector<std::string>& buttons = input->ShootButtons();
  if (pairs) {
    FlyByPairs(character, buttons, plan, *body, p, v, aim);
  } else if (plan.count == 1) {
    FlyOneEngine(buttons, plan, p, v, goal, plunge, aim, gravity.y);
  } else {
    FlyBestSet(buttons, plan, v, aim);
  }
}

void Pilot::TakeCharacter(PlayerCharacter& character, engine::Vec2 p) {
  if (!(lastCharacter_ == engine::Ref<PlayerCharacter>(character))) {
    // A switch to another character: its buttons may differ, so nothing stays held.
    ReleaseAll();
    lastCharacter_ = character;
  }
  if (!placed_) {
    placed_ = true;
    index_ = PlaceOnRoute(p);
    flownBefore_ = true;
    MarkRest(p);  // a (re)spawn stands on something
    furthest_ = std::max(furthest_, index_);
    holdStarted_ = -1;
  }
}

engine::Vec2 Pilot::DiveGoal(const PlayerCharacter& character, engine::Vec2 p, engine::Vec2 v, bool& plunge) {
  const engine::Vec2 route = waypoints_[static_cast<size_t>(index_)].position;
  // One dive per run: any death counts as it.
  if (deaths_ > 0) dived_ = true;
  if (settings_.diveAfterOrder < 0 || dived_ || index_ <= 0 ||
      waypoints_[static_cast<size_t>(index_ - 1)].order < settings_.diveAfterOrder)
    return route;
  // A one-engine craft carried past its zone cannot turn back: the next one ahead, then.
  const bool overshot = diveZone_ && character.Engines().size() == 1 && p.x > diveZone_->x + kDiveReach;
  if (!diveZone_ || overshot) diveZone_ = NextDeathZone(p);
  if (!diveZone_) {
    dived_ = true;
    return route;
  }
  if (std::fabs(diveZone_->x - p.x) > kDiveReach) return route;
  // The route is flown until the zone is near (a beeline from afar runs into what lies between);
  // then over the zone, and straight down into it, as a person aiming for it would. It lets go a
  // little before the zone, by its speed forward, as it still drifts on falling.
  const engine::Vec2 zone = *diveZone_;
  const float drift = std::max(v.x, 0.0f) * kDiveDriftSeconds;
  // Once let go it stays off while it falls: a quick craft's drift carries it past the window in
  // which letting go begins, and firing again there would carry it over the zone.
  plunge = std::fabs(p.x + drift - zone.x) <= 1.0f || (plunging_ && v.y < 0);
  plunging_ = plunge;
  return plunge ? zone : engine::Vec2{zone.x, zone.y + 5.0f};
}

Pilot::RouteStep Pilot::FollowRoute(const PlayerCharacter& character, engine::Vec2 p, bool diving,
                                    engine::Vec2& goal) {
  const Waypoint& target = waypoints_[static_cast<size_t>(index_)];
  const float distance = (target.position - p).Length();
  // A one-engine craft only ever pushes forward: a waypoint it has flown past stays behind it, so
  // it goes on to the next (a spark missed there stays missed).
  const bool passed =
      !diving && !target.end && character.Engines().size() == 1 && p.x > target.position.x + target.radius;
  if (passed) return RouteStep::NextWaypoint;
  // Near a spark that is still there, go for the spark itself: passing its waypoint's circle does
  // not always touch it.
  const CollectableToken* spark = target.spark.Get();
  const bool sparkLeft = spark && spark->GetGameObject().ActiveInHierarchy();
  if (!diving && sparkLeft && distance <= target.radius) goal = Xy(spark->GetTransform().Position());
  if (!diving && !sparkLeft && distance <= target.radius) {
    if (holdStarted_ < 0) holdStarted_ = gameSeconds_;
    if (gameSeconds_ - holdStarted_ >= target.holdSeconds) {
      if (!target.end) return RouteStep::NextWaypoint;
      // A level with an ending of its own ends when that has run (the win panel, above): until
      // then the craft keeps to the end waypoint.
      if (!levelHasEnding_) {
        Finish(Outcome::ReachedEnd, "reached the end");
        return RouteStep::Finished;
      }
    }
  }
  if (gameSeconds_ - lastProgress_ > settings_.stuckSeconds) {
    char where[160];
    std::snprintf(where, sizeof where, "stuck before waypoint %d \"%s\" at (%.1f, %.1f)", target.order,
                  target.name.c_str(), static_cast<double>(p.x), static_cast<double>(p.y));
    Finish(Outcome::Stuck, where);
    return RouteStep::Finished;
  }
  return RouteStep::Fly;
}

Pilot::ShotPlan Pilot::PlanShots(const PlayerCharacter& character, const CharacterInput& input,
                                 const engine::Rigidbody2D& body, engine::Vec2 p) {
  const float step = engine::Time::FixedDeltaTime();
  const float mass = std::max(body.Mass(), 1e-4f);
  const float inertia = body.Inertia();
  const auto& engines = character.Engines();
  ShotPlan plan;
  plan.count = std::min<size_t>(std::min<size_t>(engines.size(), input.ShootButtons().size()), 4);
  for (size_t i = 0; i < plan.count; ++i) {
    const EngineController* e = engines[i].Get();
    if (!e || !e->ForceTransform() || !e->engineData) continue;
    const engine::Transform& nozzle = *e->ForceTransform();
    engine::Vec2 d = Xy(nozzle.Up());
    const float len = d.Length();
    if (len > 1e-5f) d = d * (1.0f / len);
    const engine::Vec2 force = d * (e->engineData->shootStrength * step);
    const engine::Vec2 r = Xy(nozzle.Position()) - p;
    Shot& shot = plan.shots[i];
    shot.dv = force * (step / mass);
    shot.dw = inertia > 0 ? (r.x * force.y - r.y * force.x) * step / inertia * kDegrees : 0;
    shot.period = static_cast<float>(e->engineData->minFixedUpdateBetweenShoots + 1) * step;
    plan.period = shot.period;
    plan.thrustBody = plan.thrustBody + d;
  }
  return plan;
}

// Two engines that turn the craft opposite ways: fly by pairs of shots. A pair adds no spin; the
// gap between its two shots turns the craft, lead engine first, toward the lean wanted.
void Pilot::FlyByPairs(const PlayerCharacter& character, const std::vector<std::string>& buttons,
                       const ShotPlan& plan, const engine::Rigidbody2D& body, engine::Vec2 p, engine::Vec2 v,
                       const Aim& aim) {
  const auto& engines = character.Engines();
  // Taking off, pairs push straight up until the craft is clear of where it rested: a lean near
  // the ground spends the push sideways and lands the craft on one corner, which tips it. At
  // rest means slow for a moment running (a hover passes through zero speed in an instant).
  const bool still = v.Length() < kRestSpeed && std::fabs(aim.spin) < 10.0f;
  if (!still) {
    stillSince_ = -1;
  } else if (stillSince_ < 0) {
    stillSince_ = gameSeconds_;
  }
  if (still && gameSeconds_ - stillSince_ >= kRestSeconds) MarkRest(p);
  // A pair leaves the tilt where the drag would let it settle; bumps and lone shots move that.
  // Settling past what one shot's spin undoes by half (on its side, or heading there after a
  // knock), a lone shot of the engine that turns it back brings it nearer upright.
  const float drag = body.AngularDrag();
  const float dw0 = plan.shots[0].dw;
  if (pairStarted_ < 0 && drag > kMinDrag) {
    const float settle = WrapDegrees(aim.angle + aim.spin / drag);
    if (std::fabs(settle) > std::max(kSettleLimit, 0.5f * std::fabs(dw0) / drag)) {
      RightItself(buttons, dw0, settle, *engines[0], *engines[1]);
      return;
    }
  }
  const bool takingOff = gameSeconds_ - restedAt_ < kTakeOffSeconds && p.y < restY_ + kTakeOffClimb;
  const float pairLean = takingOff ? 0.0f : std::clamp(-kLeanPerSpeed * aim.need.x, -kMaxLean, kMaxLean);
  FlyPairs(buttons, dw0, plan.shots[0].dv + plan.shots[1].dv, aim.need, aim.angle, aim.spin, drag, pairLean,
           *engines[0], *engines[1]);
}

void Pilot::FlyOneEngine(const std::vector<std::string>& buttons, const ShotPlan& plan, engine::Vec2 p,
                         engine::Vec2 v, engine::Vec2 goal, bool plunge, const Aim& aim, float gravityY) {
  const engine::Vec2 from = index_ > 0 ? waypoints_[static_cast<size_t>(index_ - 1)].position : p;
  // Over water, landing to right itself is no way out: it flies on leaning back.
  // Past the middle of a pool it is still over water: the zone behind counts as much as one ahead.
  const bool overDeath = NearDeathZone(p, kOverDeathReach);
  bool fire = !plunge && FireSingle(p, v, from, goal, plan.shots[0].dv, WrapDegrees(aim.angle), plan.period,
                                    gravityY, overDeath ? kSingleMaxTilt : kSingleMaxBackTilt);
  // Wedged on its back against a slope it does not roll upright by itself: a shot shakes it loose.
  if (!fire && !plunge && v.Length() < 0.2f && std::fabs(aim.spin) < 20.0f) {
    fire = gameSeconds_ - idleSince_ > kNudgeSeconds;
  } else {
    idleSince_ = gameSeconds_;
  }
  SetHeld(buttons[0], fire);
}

// Tries every set of engines and keeps the one that leaves the least error.
void Pilot::FlyBestSet(const std::vector<std::string>& buttons, const ShotPlan& plan, engine::Vec2 v,
                       const Aim& aim) {
  // The turn wanted: the engines' joint thrust along the deficit, leaning no more than kMaxLean.
  const float thrustAngle = std::atan2(-plan.thrustBody.x, plan.thrustBody.y) * kDegrees;  // from body up
  const float leanWanted =
      std::clamp(std::atan2(-aim.deficit.x, std::max(aim.deficit.y, 0.5f)) * kDegrees, -kMaxLean, kMaxLean);
  const float turnWanted = leanWanted - thrustAngle;
  const float angle = aim.angle;
  const float spin = aim.spin;
  const size_t count = plan.count;
  float bestCost = 1e30f;
  unsigned bestSet = 0;
  for (unsigned set = 0; set < (1u << count); ++set) {
    engine::Vec2 dv{0, 0};
    float dw = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!(set & (1u << i))) continue;
      dv = dv + plan.shots[i].dv;
      dw += plan.shots[i].dw;
    }
    const engine::Vec2 left = aim.deficit - dv;
    // A craft that lands tipped past its side stays on its back: no set may leave it heading
    // there, unless the set turns it back toward upright.
    const float tiltNow = WrapDegrees(angle + spin * kTiltHorizon);
    const float tiltAfter = WrapDegrees(angle + (spin + dw) * kTiltHorizon);
    if (set != 0 && std::fabs(tiltAfter) > kTiltLimit && std::fabs(tiltAfter) >= std::fabs(tiltNow)) continue;
    const float turned = WrapDegrees(angle + (spin + dw) * kTurnHorizon - turnWanted);
    const float cost = left.x * left.x + left.y * left.y + kTurnWeight * turned * turned +
                       kSpinWeight * (spin + dw) * (spin + dw);
    if (cost < bestCost) {
      bestCost = cost;
      bestSet = set;
    }
  }

  // Resting with nothing worth firing: fire all to tip over and try again, as a stuck person would.
  if (bestSet == 0 && v.Length() < 0.2f && std::fabs(spin) < 20.0f) {
    if (gameSeconds_ - idleSince_ > kNudgeSeconds) bestSet = (1u << count) - 1;
  } else {
    idleSince_ = gameSeconds_;
  }

  for (size_t i = 0; i < count; ++i) SetHeld(buttons[i], (bestSet & (1u << i)) != 0);
}

void Pilot::FlyPairs(const std::vector<std::string>& buttons, float dw0, engine::Vec2 pairDv,
                     engine::Vec2 need, float angle, float spin, float drag, float leanWanted,
                     const EngineController& e0, const EngineController& e1) {
  const EngineController* engine[2] = {&e0, &e1};
  // A shot since the pair began: the engine counts the steps since its last shot, and a slow frame
  // runs several steps after it before the pilot looks.
  const uint64_t steps = StepCount();
  auto firedInPair = [this, steps](const EngineController& e) {
    return static_cast<uint64_t>(std::max(e.SkippedCounter(), 0)) < steps - pairStep_;
  };
  const float frame = FrameSeconds();
  if (pairStarted_ >= 0) {
    // Inside a pair: the lead engine went first; the other is pressed the planned gap later. Both
    // presses take the same way to their engines, so the gap between the shots is the gap between
    // the presses, to the nearest frame.
    const double elapsed = gameSeconds_ - pairStarted_;
    const size_t lead = static_cast<size_t>(pairLead_);
    const size_t other = 1 - lead;
    if (firedInPair(*engine[lead])) {
      leadFired_ = true;
      SetHeld(buttons[lead], false);
    }
    if (!secondPressed_ && elapsed >= pairGap_ - 0.5f * frame) {
      SetHeld(buttons[other], true);
      secondPressed_ = true;
    }
    const bool done = leadFired_ && secondPressed_ && firedInPair(*engine[other]);
    if (done || elapsed > pairGap_ + kPairGiveUpSeconds) {
      SetHeld(buttons[0], false);
      SetHeld(buttons[1], false);
      pairStarted_ = -1;
    }
    return;
  }
  // Between pairs nothing stays held (a lone righting shot's button included): a held button
  // would fire on its own as often as the engine allows.
  SetHeld(buttons[0], false);
  SetHeld(buttons[1], false);
  // Both engines ready by the time a press made now reaches them (the steps of the frames it waits,
  // counted low): waiting to see them ready first would add the press's latency to every pair,
  // and at 20 frames a second the pairs then came too seldom to hold the craft up.
  const auto ahead =
      static_cast<int32_t>(kPressFrames * frame / engine::Time::FixedDeltaTime() + kStepCountSlack);
  auto readyBy = [ahead](const EngineController& e) {
    return e.engineData && e.SkippedCounter() + ahead >= e.engineData->minFixedUpdateBetweenShoots;
  };
  if (!readyBy(e0) || !readyBy(e1)) return;
  // Fire once the craft has fallen half a push below the speed wanted: its vertical speed then saws
  // about what is wanted.
  const bool push = need.y > 0.5f * pairDv.y;
  if (!push) return;

  // Where the craft's tilt will be when the lead shot lands, its spin dying away under the drag;
  // the second shot should come when the lead's spin has turned it on to the lean wanted.
  const float latency = PressLatency();
  const float leadAngle = angle + TurnUnderDrag(spin, drag, latency);
  const float leadSpin = spin * std::exp(-drag * latency);
  const float turn = WrapDegrees(leanWanted - leadAngle);
  pairLead_ = (turn > 0) == (dw0 > 0) ? 0 : 1;
  pairGap_ = GapForTurn(turn, leadSpin + (pairLead_ == 0 ? dw0 : -dw0), drag);
  pairStarted_ = gameSeconds_;
  pairStep_ = steps;
  leadFired_ = false;
  secondPressed_ = false;
  if (pairGap_ < 0.5f * frame) {
    // Less than a frame's worth of turn: both at once.
    pairLead_ = 0;
    pairGap_ = 0;
    SetHeld(buttons[0], true);
    SetHeld(buttons[1], true);
    secondPressed_ = true;
    return;
  }
  SetHeld(buttons[static_cast<size_t>(pairLead_)], true);
}

// A tilt settling too far (on its side, or heading there after a knock): one engine alone gives the
// spin that turns the craft back toward upright (a pair would cancel it), a shot whenever that
// engine is ready; the other stays off. Flat on its back on the ground no shot turns it: both push
// it into the ground.
void Pilot::RightItself(const std::vector<std::string>& buttons, float dw0, float tilt,
                        const EngineController& e0, const EngineController& e1) {
  pairStarted_ = -1;
  const bool firstRights = (dw0 > 0) == (tilt < 0);
  const EngineController& e = firstRights ? e0 : e1;
  const bool ready = e.engineData && e.SkippedCounter() >= e.engineData->minFixedUpdateBetweenShoots;
  SetHeld(buttons[firstRights ? 1 : 0], false);
  SetHeld(buttons[firstRights ? 0 : 1], ready);
}

// One engine pushing up and forward through the centre of mass: the craft cannot turn itself, so
// it is flown as a hopper. Its height along the leg is held by when it fires; its speed forward
// follows from that (each shot adds some, the air takes it away).
bool Pilot::FireSingle(engine::Vec2 p, engine::Vec2 v, engine::Vec2 from, engine::Vec2 goal, engine::Vec2 dv,
                       float tilt, float period, float gravityY, float maxBackTilt) {
  // Knocked askew (a bump against rock), the engine pushes too far sideways and nothing in the air
  // turns the craft back: land, and let it roll back upright on its rounded bottom.
  if (tilt < -kSingleMaxTilt || tilt > maxBackTilt) return false;
  // The height wanted a little ahead, on the straight line from the last waypoint to this one.
  const float ahead = p.x + std::max(v.x, 0.0f) * kSingleLead;
  const float span = goal.x - from.x;
  const float t = span > 0.1f ? std::clamp((ahead - from.x) / span, 0.0f, 1.0f) : 1.0f;
  const float height = from.y + t * (goal.y - from.y);
  const float climb = std::clamp(kSingleHeightGain * (height - p.y), -kSingleMaxSink, kSingleMaxClimb);
  // Fire once the craft sinks half a shot below the climb wanted (allowing for what gravity takes
  // until the shot lands), so its vertical speed saws about it.
  return v.y + 0.5f * gravityY * period < climb - 0.5f * dv.y;
}
