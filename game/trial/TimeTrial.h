#pragma once
// Racing your own run: the run's clock (game time since the new game, standing still on every
// panel, on through restarts from a flag), its chapter splits, the track of the keeper's poses the
// run leaves, and a ghost keeper flying a track beside the player: a translucent copy of the
// character's look, with no body, collider or trigger of its own, posed from the track at the
// run's own time, so it keeps step at any frame rate.
//
// A run counts from a new game started in this program; a level continued from a save plays with
// the clock running but leaves no track.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "game/trial/GhostTrack.h"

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

  // The current run: its clock, whether it counts (it started with a new game here), and its
  // track so far.
  [[nodiscard]] double RunSeconds() const { return runSeconds_; }
  [[nodiscard]] bool RunCounts() const { return counting_; }
  [[nodiscard]] const GhostTrack& Track() const { return track_; }
  // Called once when a counted run reaches the end, with its finished track.
  std::function<void(const GhostTrack&)> onRunFinished;

  void AfterSceneLoad() override;
  void AfterRoutines(float delta, float unscaledDelta) override;

 private:
  void RecordPose();
  void PoseGhost();
  void BuildGhostLook(int character);

  std::string build_;
  std::optional<GhostTrack> ghost_;
  engine::Ref<engine::GameObject> ghostObject_;
  int ghostLook_ = -1;  // the character index the ghost's look was built for
  GhostTrack track_;
  double runSeconds_ = 0;
  double nextSample_ = 0;
  bool counting_ = false;
  bool finished_ = false;
  int chapter_ = 0;
};
