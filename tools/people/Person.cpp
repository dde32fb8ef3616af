#include "tools/people/Person.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/input/Input.h"
#include "tools/people/Sight.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kReactionMin = 0.25;
constexpr double kReactionMax = 0.6;
// A tap is a short press: one shot of the engine.
constexpr double kTapSeconds = 0.1;
constexpr double kTapBeat = 0.45;
constexpr double kHoldSeconds = 1.0;
// The mix holds once it has made no headway for this long.
constexpr double kMixStallSeconds = 3.0;
// Tipped less than this, the keeper stands upright enough to climb straight up.
constexpr float kUprightDegrees = 20.0f;
// Tipped this far the hands come off the button, and go back once it has come to rest less tipped.
constexpr float kTippedDegrees = 40.0f;
constexpr double kTryAgainSeconds = 2.0;
// No headway for this long: pause and Restart from the last flag.
constexpr double kStuckSeconds = 25.0;
// Higher than this above where the keeper last stood, a person stops pressing.
constexpr float kHighMetres = 6.0f;
// Below where a blade has swung, this high at most: low enough to pass under its arc.
constexpr float kLowMetres = 1.5f;
// How long a person remembers where a hazard has been: a blade's whole swing.
constexpr double kHazardMemorySeconds = 3.5;
constexpr uint64_t kHazardGlanceFrames = 6;
constexpr float kHeadway = 0.5f;
// Still: moved less than this over the last 0.3 s (the top of a hop moves more than that).
constexpr float kStillMetres = 0.03f;
constexpr size_t kRecentFrames = 18;

// Whether a hint's words tell the player to hold the button.
[[nodiscard]] bool TellsToHold(std::string_view hint) {
  std::string lower(hint);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("hold") != std::string::npos;
}

[[nodiscard]] double Seconds(uint64_t frame) { return static_cast<double>(frame) * kFrameSeconds; }
[[nodiscard]] uint64_t Frames(double seconds) {
  return static_cast<uint64_t>(std::max(1.0, std::round(seconds / kFrameSeconds)));
}

}  // namespace

Person::Person(Habit habit, uint32_t seed) : habit_(habit), random_(seed) {}

void Person::Play(const Sight& sight, uint64_t frame, engine::Input& input) {
  Look(sight, frame);
  WriteLines(frame, input);
}

void Person::Look(const Sight& sight, uint64_t frame) {
  const double now = Seconds(frame);
  if (sight.winPanel || sight.losePanel || sight.pausePanel) {
    AnswerPanel(sight, frame);
    return;
  }
  if (answeringPanel_) {
    answeringPanel_ = false;
    restarting_ = false;
    // A death or a restart puts the keeper back at a flag: headway counts from there.
    bestX_ = -1e9;
  }
  if (!sight.keeperInPlay) return;
  if (!toldToHold_) toldToHold_ = TellsToHold(sight.hint);

  Remember(sight, now, frame);
  recent_.push_back(sight.keeper);
  if (recent_.size() > kRecentFrames) recent_.pop_front();
  if (sight.keeper.x > bestX_ + kHeadway) {
    bestX_ = sight.keeper.x;
    progressAt_ = now;
  }
  if (now - progressAt_ > kStuckSeconds && frame >= busyUntil_) {
    CancelFire();
    LetGo(frame);
    PressKey(frame + ReactionFrames(), "Escape");
    restarting_ = true;
    progressAt_ = now;
    busyUntil_ = frame + ReactionFrames() * 2;
    return;
  }

  const float tilt = std::abs(sight.tilt);
  if (!handsOff_ && tilt > kTippedDegrees && now > tryingAgainUntil_) {
    handsOff_ = true;
    stillSince_ = now;
    CancelFire();
    LetGo(frame + ReactionFrames());
    firing_ = false;
    return;
  }
  if (handsOff_) {
    if (!Landed()) stillSince_ = now;
    // Come to rest less tipped, or lying against something for a while: try again.
    if (Landed() && (tilt < kTippedDegrees || now - stillSince_ > kTryAgainSeconds)) {
      handsOff_ = false;
      if (tilt >= kTippedDegrees) tryingAgainUntil_ = now + kTryAgainSeconds;
      busyUntil_ = frame + ReactionFrames();
      nextTapAt_ = Seconds(busyUntil_);
    }
    return;
  }
  if (frame < busyUntil_) return;
  FollowHabit(sight, frame);
}

void Person::AnswerPanel(const Sight& sight, uint64_t frame) {
  if (!answeringPanel_) {
    answeringPanel_ = true;
    CancelFire();
    LetGo(frame);
    busyUntil_ = frame + ReactionFrames();
    recent_.clear();
    return;
  }
  if (frame < busyUntil_ || sight.winPanel) return;
  if (sight.losePanel) {
    PressKey(frame, "R");
  } else if (!restarting_) {
    // A pause the person did not ask for: carry on.
    PressKey(frame, "Escape");
  } else if (sight.highlighted == "Restart") {
    PressKey(frame, "Return");
  } else {
    PressKey(frame, "Tab");
  }
  busyUntil_ = frame + ReactionFrames();
}

void Person::FollowHabit(const Sight& sight, uint64_t frame) {
  const double now = Seconds(frame);
  // Over water a person keeps pressing, whatever the habit; under a blade, or high above where
  // the keeper last stood, nobody does.
  const bool danger = OverHazard(sight);
  if (Landed()) restY_ = sight.keeper.y;
  // A blade swinging just above or ahead: keep low until it has passed.
  if (!danger && UnderHazard(sight)) {
    if (firing_) LetGo(frame);
    firing_ = false;
    return;
  }
  const float highest = UnderSwing(sight.keeper) ? kLowMetres : kHighMetres;
  if (!danger && sight.keeper.y > restY_ + highest) {
    if (firing_) LetGo(frame);
    firing_ = false;
    return;
  }
  switch (habit_) {
    case Habit::SteadyTaps:
      if (now >= nextTapAt_ || (danger && now - lastFireAt_ > kTapBeat / 2)) {
        Tap(frame, Uneven(kTapSeconds));
        nextTapAt_ = now + Uneven(kTapBeat);
      }
      break;
    case Habit::TapLandTap:
      if (firing_) {
        if (now >= holdEndsAt_) {
          LetGo(frame);
          firing_ = false;
          progressAt_ = now;
        }
      } else if (toldToHold_ && (danger || (now - progressAt_ > kMixStallSeconds && Landed())) &&
                 std::abs(sight.tilt) < kUprightDegrees) {
        StartHold(frame);
      } else if ((Landed() && now - lastFireAt_ > 0.3) || (danger && now - lastFireAt_ > kTapBeat)) {
        const uint64_t at = frame + ReactionFrames();
        Tap(at, Uneven(kTapSeconds));
        busyUntil_ = at + Frames(kTapSeconds);
      }
      break;
    case Habit::HoldRelease:
      if (firing_ && now >= holdEndsAt_ && !danger) {
        LetGo(frame);
        firing_ = false;
      } else if (!firing_ && (Landed() || danger) && now - lastFireAt_ > 0.5) {
        StartHold(frame);
      }
      break;
    case Habit::Mix:
      if (firing_) {
        if (now >= holdEndsAt_) {
          LetGo(frame);
          firing_ = false;
          progressAt_ = now;
          nextTapAt_ = now + Uneven(kTapBeat);
        }
      } else if (now - progressAt_ > kMixStallSeconds) {
        StartHold(frame);
      } else if (now >= nextTapAt_ || (danger && now - lastFireAt_ > kTapBeat / 2)) {
        Tap(frame, Uneven(kTapSeconds));
        nextTapAt_ = now + Uneven(kTapBeat);
      }
      break;
  }
}

bool Person::Landed() const {
  if (recent_.size() < kRecentFrames) return false;
  const engine::Vec2 moved = recent_.back() - recent_.front();
  return std::hypot(moved.x, moved.y) < kStillMetres;
}

bool Person::OverHazard(const Sight& sight) const {
  for (const Sight::Hazard& hazard : sight.hazards)
    if (hazard.top < sight.keeper.y && sight.keeper.x > hazard.left - 1.0f &&
        sight.keeper.x < hazard.right + 0.5f)
      return true;
  return false;
}

void Person::Remember(const Sight& sight, double now, uint64_t frame) {
  while (!seen_.empty() && now - seen_.front().first > kHazardMemorySeconds) seen_.pop_front();
  if (frame % kHazardGlanceFrames != 0) return;
  for (const Sight::Hazard& hazard : sight.hazards)
    if (hazard.bottom > sight.keeper.y) seen_.emplace_back(now, hazard);
}

bool Person::UnderSwing(engine::Vec2 keeper) const {
  return std::any_of(seen_.begin(), seen_.end(), [&](const auto& entry) {
    const Sight::Hazard& hazard = entry.second;
    return hazard.bottom > keeper.y && keeper.x > hazard.left - 1.0f && keeper.x < hazard.right + 1.0f;
  });
}

bool Person::UnderHazard(const Sight& sight) const {
  for (const Sight::Hazard& hazard : sight.hazards)
    if (hazard.bottom > sight.keeper.y && sight.keeper.x > hazard.left - 2.0f &&
        sight.keeper.x < hazard.right + 1.0f)
      return true;
  return false;
}

void Person::Tap(uint64_t at, double seconds) {
  Plan(at, engine::InputScriptKind::ButtonDown, std::string(kFireButton));
  Plan(at + Frames(seconds), engine::InputScriptKind::ButtonUp, std::string(kFireButton));
  lastFireAt_ = Seconds(at);
}

void Person::Hold(uint64_t at) {
  Plan(at, engine::InputScriptKind::ButtonDown, std::string(kFireButton));
  lastFireAt_ = Seconds(at);
}

void Person::StartHold(uint64_t frame) {
  const uint64_t at = frame + ReactionFrames();
  Hold(at);
  firing_ = true;
  holdEndsAt_ = Seconds(at) + Uneven(kHoldSeconds);
  busyUntil_ = at;
}

void Person::LetGo(uint64_t at) { Plan(at, engine::InputScriptKind::ButtonUp, std::string(kFireButton)); }

void Person::PressKey(uint64_t at, const std::string& key) {
  Plan(at, engine::InputScriptKind::KeyDown, key);
  Plan(at + Frames(kTapSeconds), engine::InputScriptKind::KeyUp, key);
}

void Person::CancelFire() {
  std::erase_if(planned_, [](const auto& entry) {
    return entry.second.kind == engine::InputScriptKind::ButtonDown && entry.second.button == kFireButton;
  });
}

void Person::Plan(uint64_t at, engine::InputScriptKind kind, std::string button) {
  planned_.emplace(at, Line{kind, std::move(button)});
}

void Person::WriteLines(uint64_t frame, engine::Input& input) {
  while (!planned_.empty() && planned_.begin()->first <= frame) {
    const Line line = planned_.begin()->second;
    planned_.erase(planned_.begin());
    const bool goesDown =
        line.kind == engine::InputScriptKind::ButtonDown || line.kind == engine::InputScriptKind::KeyDown;
    bool& down = down_[line.button];
    if (down == goesDown) continue;  // already so: a person's second press of a held button is no event
    down = goesDown;
    engine::InputScriptEvent event(frame, line.kind);
    if (line.kind == engine::InputScriptKind::ButtonDown || line.kind == engine::InputScriptKind::ButtonUp)
      event.button = line.button;
    else
      event.code = engine::InputScript::ScancodeOf(line.button);
    (void)input.AppendToPlayingScript(std::move(event));
  }
}

uint64_t Person::ReactionFrames() {
  return Frames(std::uniform_real_distribution<double>(kReactionMin, kReactionMax)(random_));
}

double Person::Uneven(double seconds) {
  const double factor = std::normal_distribution<double>(1.0, 0.15)(random_);
  return seconds * std::clamp(factor, 0.6, 1.4);
}
