#pragma once
// The built-in pilot: flies the level's current character from waypoint to waypoint (PilotWaypoint)
// as a player would, by holding and releasing the character's named engine buttons through the
// engine's Input (HeadlessInput), R on the lose panel, and (when asked) Escape, Tab and Return to
// pause and carry on. A pause panel it did not open (the game opens one when the window loses the
// focus) it closes the same way, with Tab and Return, and flies on. It applies no force of its own
// and moves nothing: whatever it does reaches the game as input, so a recording of a pilot run
// replays without it.
//
// It is a subsystem added after Input: in each frame's input step it reads the state the last
// frame left and queues its presses, which the next frame's latch sees (a reaction of one frame).
// It keeps its progress across scene loads (a restart from a checkpoint, the menu and back).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vec.h"
#include "game/utils/PIDController.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

class CharacterInput;
class CollectableToken;
class EngineController;
class GamePlayUI;
class PlayerCharacter;

class Pilot final : public engine::Subsystem {
 public:
  struct Settings {
    // Leave out the waypoints marked `collect` (the sparks).
    bool skipSparks = false;
    // No waypoint reached for this long (game time): the run ends as stuck.
    float stuckSeconds = 90;
    // Fly into the first death zone on the way on purpose once, after this waypoint order was
    // reached (for the restart check); -1 never.
    int diveAfterOrder = -1;
    // Open the pause panel once, after this waypoint order was reached, look at it for a moment and
    // carry on with its Continue button, reached by the keyboard; -1 never.
    int pauseAfterOrder = -1;
  };
  enum class Outcome { Idle, Flying, ReachedEnd, Stuck };

  Pilot();
  ~Pilot() override;
  Pilot(const Pilot&) = delete;
  Pilot& operator=(const Pilot&) = delete;

  // The pilot made last and still alive, or null.
  [[nodiscard]] static Pilot* Current();

  // Takes the controls from the next frame on; progress, game time and deaths start afresh.
  void Engage(const Settings& settings);
  // Lets go of every button it holds (at the next frame) and stops flying.
  void Disengage();
  [[nodiscard]] bool Engaged() const { return outcome_ == Outcome::Flying; }
  [[nodiscard]] Outcome Result() const { return outcome_; }
  // Called once when the run ends (reached the end or stuck), after the line is ready.
  std::function<void(Outcome)> onFinished;

  // "pilot: reached the end in MM:SS game time, sparks S/T, deaths D", or where it got stuck;
  // "" before the run ends.
  [[nodiscard]] const std::string& Line() const { return line_; }
  [[nodiscard]] int Deaths() const { return deaths_; }
  [[nodiscard]] double GameSeconds() const { return gameSeconds_; }

  // The menu's demo: after kDemoIdleSeconds in a menu scene (one with a MenuUI) with no input, the
  // pilot starts a new game and flies it; any input, or the end of its run, brings the menu back.
  // The demo writes none of the player's files: its saves stay in memory
  // (engine::Paths::SetPersistentDataInMemory), and its end reads the player's back.
  static constexpr float kDemoIdleSeconds = 30.0f;
  void EnableMenuDemo(bool enabled) { demoEnabled_ = enabled; }
  // How the demo's pilot flies (the soak dives once per demo, say).
  void SetDemoSettings(const Settings& settings) { demoSettings_ = settings; }

  void BeginFrame() override;
  void AfterSceneLoad() override;

 private:
  struct Waypoint {
    engine::Vec2 position;
    float radius = 1;
    float holdSeconds = 0;
    bool end = false;
    int order = 0;
    std::string name;
    // The spark a `collect` waypoint is for (the one nearest it), if any.
    engine::Ref<CollectableToken> spark;
  };
  struct Held {
    std::string button;
    bool held = false;
  };

  // Where the pilot is with the pause panel: flying (no panel), or from its own Escape, or from a
  // panel that came up by itself, through looking at it to its Continue.
  enum class PauseStep { Flying, Opening, Looking, Selecting, Submitting };

  void WatchMenu();
  void StartDemo();
  void EndDemo();
  void ReadWaypoints();
  // True while the pilot is busy with the pause panel (it flies only when this is false): the pause
  // asked for by Settings::pauseAfterOrder, and any pause panel it finds up.
  [[nodiscard]] bool StepPause(const GamePlayUI& hud);
  [[nodiscard]] int PlaceOnRoute(engine::Vec2 p) const;
  void MarkRest(engine::Vec2 p);
  void NextWaypoint();
  // One frame of flight: take the character, pick the goal, follow the route, then fire the
  // engines by the craft's kind (a pair of opposed engines, one engine, or the best set).
  void Fly(PlayerCharacter& character);
  // What one shot of an engine adds to the velocity and spin, and how often it can fire.
  struct Shot {
    engine::Vec2 dv;
    float dw = 0;
    float period = 0;
  };
  struct ShotPlan {
    Shot shots[4];
    size_t count = 0;  // engines with a button, at most 4
    float period = 0.3f;
    engine::Vec2 thrustBody{0, 0};  // the engines' joint push direction, in the body's frame
  };
  // What the next shot period should change, and the craft's pose then.
  struct Aim {
    engine::Vec2 need;     // velocity change asked for by the PID loops
    engine::Vec2 deficit;  // need plus what gravity takes away over a shot period
    float angle = 0;
    float spin = 0;
  };
  enum class RouteStep { Fly, NextWaypoint, Finished };
  void TakeCharacter(PlayerCharacter& character, engine::Vec2 p);
  // The current waypoint, or the death zone the dive asked for aims at; `plunge` is set for the
  // dive's last part, a plain fall into the zone.
  [[nodiscard]] engine::Vec2 DiveGoal(const PlayerCharacter& character, engine::Vec2 p, engine::Vec2 v,
                                      bool& plunge);
  // Passing, holding at and ending on waypoints, and giving up when stuck; near a spark `goal`
  // becomes the spark.
  [[nodiscard]] RouteStep FollowRoute(const PlayerCharacter& character, engine::Vec2 p, bool diving,
                                      engine::Vec2& goal);
  [[nodiscard]] static ShotPlan PlanShots(const PlayerCharacter& character, const CharacterInput& input,
                                          const engine::Rigidbody2D& body, engine::Vec2 p);
  void FlyByPairs(const PlayerCharacter& character, const std::vector<std::string>& buttons,
                  const ShotPlan& plan, const engine::Rigidbody2D& body, engine::Vec2 p, engine::Vec2 v,
                  const Aim& aim);
  void FlyOneEngine(const std::vector<std::string>& buttons, const ShotPlan& plan, engine::Vec2 p,
                    engine::Vec2 v, engine::Vec2 goal, bool plunge, const Aim& aim, float gravityY);
  void FlyBestSet(const std::vector<std::string>& buttons, const ShotPlan& plan, engine::Vec2 v, const Aim& aim);
  void FlyPairs(const std::vector<std::string>& buttons, float dw0, engine::Vec2 pairDv, engine::Vec2 need,
                float angle, float spin, float drag, float leanWanted, const EngineController& e0,
                const EngineController& e1);
  void RightItself(const std::vector<std::string>& buttons, float dw0, float tilt, const EngineController& e0,
                   const EngineController& e1);
  [[nodiscard]] static bool FireSingle(engine::Vec2 p, engine::Vec2 v, engine::Vec2 from, engine::Vec2 goal,
                                       engine::Vec2 dv, float tilt, float period, float gravityY,
                                       float maxBackTilt);
  [[nodiscard]] static std::optional<engine::Vec2> NextDeathZone(engine::Vec2 p);
  // Whether a (fixed) death zone's middle lies within `reach` along x, ahead or behind.
  [[nodiscard]] static bool NearDeathZone(engine::Vec2 p, float reach);
  void SetHeld(const std::string& button, bool held);
  void ReleaseAll();
  void Finish(Outcome outcome, const std::string& what);
  [[nodiscard]] int TokenCount() const;
  // Physics steps run so far in the world.
  [[nodiscard]] static uint64_t StepCount();

  Settings settings_;
  Outcome outcome_ = Outcome::Idle;
  std::vector<Waypoint> waypoints_;
  bool waypointsRead_ = false;
  bool levelHasEnding_ = false;  // an ending zone of the level's own ends the run, not the waypoint
  bool placed_ = false;          // index_ chosen for the current character
  bool flownBefore_ = false;     // placed once since Engage
  int index_ = 0;
  int furthest_ = 0;
  double gameSeconds_ = 0;
  double lastProgress_ = 0;
  double holdStarted_ = -1;
  double idleSince_ = 0;
  double restedAt_ = -1;  // game time the craft was last seen at rest, and its height then
  float restY_ = 0;
  double stillSince_ = -1;  // game time the craft has been still since, or -1
  int deaths_ = 0;
  bool loseSeen_ = false;
  float restartWait_ = 0;  // wall-clock seconds left before R on the lose panel
  bool dived_ = false;
  PauseStep pause_ = PauseStep::Flying;
  bool ownPause_ = false;    // the panel being dealt with was opened by the pilot's Escape
  bool paused_ = false;      // the pause of Settings::pauseAfterOrder was made
  double pauseSeconds_ = 0;  // unscaled time in the current step (the game's clock stands still)
  int pauseTries_ = 0;
  std::optional<engine::Vec2> diveZone_;  // where the dive goes, chosen when it starts
  bool plunging_ = false;                 // let go over the zone, and still falling
  int totalSparks_ = 0;
  engine::Ref<PlayerCharacter> lastCharacter_;  // a handle: a new character never reads as the old one
  std::vector<Held> held_;
  double pairStarted_ = -1;  // game time of a pair's first press; -1: no pair under way
  uint64_t pairStep_ = 0;    // physics steps run by then
  bool leadFired_ = false;
  float pairGap_ = 0;  // seconds between the pair's two presses
  int pairLead_ = 0;
  bool secondPressed_ = false;
  std::vector<uint8_t> want_;
  VantleUtils::PIDController pidX_;
  VantleUtils::PIDController pidY_;
  std::string line_;
  Pilot* previous_ = nullptr;
  bool demoEnabled_ = false;
  Settings demoSettings_;
  bool demo_ = false;
  double idleSeconds_ = 0;
  std::string demoMenuScene_;
};
