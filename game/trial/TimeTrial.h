#pragma once
// Racing your own run: the run's clock (game time since the new game, standing still on every
// panel, on through restarts from a flag), its chapter splits, the track of the keeper's poses the
// run leaves, and a ghost keeper flying a track beside the player: a translucent copy of the
// character's look, with no body, collider or trigger of its own, posed from the track at the
// run's own time, so it keeps step at any frame rate.
//
// A run counts from a new game started in this program; a level continued from a save plays with
// the clock running but leaves no track.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "game/trial/BestTimes.h"
#include "game/trial/GhostTrack.h"

class PlayerCharacter;

class TimeTrial final : public engine::Subsystem {
 public:
  // `build` is the game's version, written into every track.
  explicit TimeTrial(std::string build);
  ~TimeTrial() override;
  TimeTrial(const TimeTrial&) = delete;
  TimeTrial& operator=(const TimeTrial&) = delete;

  // The trial made last and still alive, or null.
  [[nodiscard]] static TimeTrial* Current();

  // The track the ghost flies from the next level load on; nullopt: no ghost.
  void SetGhost(std::optional<GhostTrack> track);
  [[nodiscard]] const std::optional<GhostTrack>& Ghost() const { return ghost_; }
  // The ghost's object while a level with a ghost runs, or null.
  [[nodiscard]] engine::GameObject* GhostObject() const { return ghostObject_.Get(); }

  // The current run: its clock (the game instance's), whether it counts (it started with a new
  // game here), and its track so far.
  [[nodiscard]] static double RunSeconds();
  [[nodiscard]] bool RunCounts() const { return counting_; }
  [[nodiscard]] const GhostTrack& Track() const { return track_; }
  // Where the best run is kept ("" keeps none). A counted run that reaches the end faster than the
  // best kept there (or with none kept) becomes the best; while the settings ask for the ghost,
  // the best run's ghost flies in the runs after it.
  void KeepBestIn(std::string folder);
  // A finished counted run against the best before it.
  struct Result {
    BestRecord run;
    std::optional<BestRecord> best;  // the best before this run
    bool newBest = false;
  };
  [[nodiscard]] const std::optional<Result>& LastResult() const { return lastResult_; }
  // The best kept when the current run began (for the splits shown in play).
  [[nodiscard]] const std::optional<BestRecord>& Best() const { return best_; }

  void AfterSceneLoad() override;
  void AfterRoutines(float delta, float unscaledDelta) override;

 private:
  void RecordPose();
  void PoseGhost();
  void BuildGhostLook(int character);
  void FinishRun();

  std::string build_;
  std::optional<GhostTrack> ghost_;
  bool ghostFromBest_ = false;  // the best run's ghost: the settings can turn it off
  std::string bestFolder_;
  std::optional<BestRecord> best_;
  std::optional<Result> lastResult_;
  engine::Ref<engine::GameObject> ghostObject_;
  int ghostLook_ = -1;  // the character index the ghost's look was built for
  GhostTrack track_;
  engine::Ref<PlayerCharacter> recordedCharacter_;  // whose template recordedTemplate_ is
  std::string recordedTemplate_;
  double nextSample_ = 0;
  bool counting_ = false;
  bool finished_ = false;
  int chapter_ = 0;
};
