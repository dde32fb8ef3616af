#pragma once
// A scripted player that plays as a person does: before every frame it looks at the screen (Sight),
// reacts to what it sees after a person's delay (0.25 to 0.6 s) with uneven timing, and works the
// fire button by one habit. It lets go when the keeper tips over, presses R after a death and, when
// it has made no headway for a long while, pauses and picks Restart. Everything it does is a line
// added to the input script being played (Input::AppendToPlayingScript): named buttons and keys,
// nothing else, so the script it leaves replays its game.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "engine/input/InputScript.h"
#include "engine/math/Vec.h"
#include "tools/people/Habit.h"
#include "tools/people/Sight.h"

namespace engine {
class Input;
}

class Person final {
 public:
  // The button that fires every engine of whichever keeper is in play.
  static constexpr std::string_view kFireButton = "EngineAll";

  Person(Habit habit, uint32_t seed);

  // Looks at `sight` (the screen after the last frame) and adds the script lines that fall in
  // `frame`, the frame about to run. Frames are 1/60 s, as a script's are unless it says otherwise.
  void Play(const Sight& sight, uint64_t frame, engine::Input& input);

 private:
  struct Line {
    engine::InputScriptKind kind = engine::InputScriptKind::ButtonDown;
    std::string button;  // a named button, or a key name
  };

  void Look(const Sight& sight, uint64_t frame);
  void AnswerPanel(const Sight& sight, uint64_t frame);
  void FollowHabit(const Sight& sight, uint64_t frame);
  [[nodiscard]] bool Landed() const;
  // A death zone below the keeper (water), or one above and near it (a swinging blade).
  [[nodiscard]] bool OverHazard(const Sight& sight) const;
  [[nodiscard]] bool UnderHazard(const Sight& sight) const;
  // Keeps in mind where the hazards above the keeper have been over the last few seconds.
  void Remember(const Sight& sight, double now, uint64_t frame);
  // Below where a hazard has been lately, within a metre of it either side (a blade's swing).
  [[nodiscard]] bool UnderSwing(engine::Vec2 keeper) const;

  void Tap(uint64_t at, double seconds);
  void Hold(uint64_t at);
  // Starts a hold of about a second, a reaction after `frame`.
  void StartHold(uint64_t frame);
  void LetGo(uint64_t at);
  void PressKey(uint64_t at, const std::string& key);
  // Drops the fire presses planned and not made yet: a person who decides to let go does not tap.
  void CancelFire();
  void Plan(uint64_t at, engine::InputScriptKind kind, std::string button);
  void WriteLines(uint64_t frame, engine::Input& input);

  [[nodiscard]] uint64_t ReactionFrames();
  // `seconds` with about 15 % of a person's unevenness.
  [[nodiscard]] double Uneven(double seconds);

  Habit habit_;
  std::mt19937 random_;
  std::multimap<uint64_t, Line> planned_;
  std::deque<std::pair<double, Sight::Hazard>> seen_;  // when and where hazards above were seen
  std::deque<engine::Vec2> recent_;                    // the keeper's positions over the last half second
  std::map<std::string, bool> down_;
  uint64_t busyUntil_ = 0;  // no new decision before this frame: one is on its way to the hands
  double bestX_ = -1e9;
  double progressAt_ = 0;  // when the keeper last got further
  double nextTapAt_ = 0;
  double lastFireAt_ = -1;  // when the last tap or hold began
  bool firing_ = false;     // the button is held for a climb
  double holdEndsAt_ = 0;
  float restY_ = 0;          // the keeper's height when it last stood still
  bool toldToHold_ = false;  // a hint has said to hold the button to climb
  bool handsOff_ = false;
  double stillSince_ = 0;        // while hands are off: when the keeper last moved
  double tryingAgainUntil_ = 0;  // pressing on though the keeper lies tipped against something
  bool answeringPanel_ = false;
  bool restarting_ = false;  // the pause panel is up because the person asked for it, to restart
};
