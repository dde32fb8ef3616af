#pragma once
// What an editor asks after every change: can the edited level still be played through? The game
// installs one (the built-in pilot flying the edited text in a world of its own); the editor draws
// what it reports and never waits for it while a window is open.
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct EditorCheckReport {
  // One line for the status bar: "reaches the end in 04:10, sparks 10/10" or "stuck at x 212 after 60 s".
  std::string verdict;
  bool passed = false;
  struct TrackPoint {
    Vec2 position;
    int chapter = 0;
  };
  std::vector<TrackPoint> track;
  std::vector<Vec2> sparks;  // where sparks were taken
  std::vector<Vec2> deaths;
  std::vector<Vec2> stuck;   // where the run gave up, if it did
};

class EditorCheck {
 public:
  virtual ~EditorCheck() = default;
  // Starts a check of `sceneText` (the scene `sceneName` as edited); a check still running is
  // abandoned for the new one.
  virtual void Start(const std::string& sceneName, const std::string& sceneText) = 0;
  // True once when the check started last has finished, with its report.
  [[nodiscard]] virtual bool Poll(EditorCheckReport& report) = 0;
  [[nodiscard]] virtual bool Running() const = 0;
  // Blocks until the running check is done (headless editor runs, whose frames nobody watches).
  virtual void Wait() = 0;
};

}  // namespace engine
