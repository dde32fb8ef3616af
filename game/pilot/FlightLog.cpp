/*
 * Collects a run's events by comparing the game's counters with the values seen the frame before,
 * and samples the position on a game-time interval. Finish adds the result, Text turns the report
 * into lines, and Read parses such lines back. Text and Read must agree on the record letters and
 * field order.
 */
#include "game/pilot/FlightLog.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/pilot/Pilot.h"
#include "game/player/PlayerCharacter.h"

namespace {
constexpr double kSampleSeconds = 0.25;

std::string Point(engine::Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}
}  // namespace

void FlightLog::BeginFrame() {
  const GameController* controller = GameController::Instance();
  const PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  if (!character) return;
  const engine::Vec3 at = character->GetTransform().Position();
  const engine::Vec2 p{at.x, at.y};
  // tokens_ starts at -1, so the first frame only sets the baseline and tokens already held are
  // not logged as taken. A rise of several in one frame leaves one point.
  if (tokens_ >= 0 && controller->Token() > tokens_) report_.sparks.push_back(p);
  tokens_ = controller->Token();
  // Checked before the sampling below, which could otherwise make this frame's position the last
  // track point.
  if (const Pilot* pilot = Pilot::Current(); pilot && pilot->Deaths() > deaths_) {
    deaths_ = pilot->Deaths();
    // The character is back at the flag by now; the last point of the track is where it went down.
    report_.deaths.push_back(report_.track.empty() ? p : report_.track.back().position);
  }
  if (engine::Time::TimeSinceStart() >= nextSample_) {
    // Counted from now, not from the time that was due: a sample due at 1.00 but taken at 1.10
    // puts the next at 1.35, so a long frame causes no burst of catch-up points.
    nextSample_ = engine::Time::TimeSinceStart() + kSampleSeconds;
    report_.track.push_back({p, controller->CurrentChapterIndex()});
  }
}

void FlightLog::Finish(const std::string& verdict, bool passed) {
  report_.verdict = verdict;
  report_.passed = passed;
  // A run that failed before its first sample has no point to mark.
  if (!passed && !report_.track.empty()) report_.stuck.push_back(report_.track.back().position);
}

std::string FlightLog::Text() const {
  std::string out = "verdict " + report_.verdict + "\npassed " + (report_.passed ? "1" : "0") + "\n";
  for (const auto& t : report_.track) out += "p " + Point(t.position) + " " + std::to_string(t.chapter) + "\n";
  for (const auto& s : report_.sparks) out += "s " + Point(s) + "\n";
  for (const auto& d : report_.deaths) out += "d " + Point(d) + "\n";
  for (const auto& x : report_.stuck) out += "x " + Point(x) + "\n";
  return out;
}

bool FlightLog::Read(const std::string& text, engine::EditorCheckReport& report) {
  // Cleared first, so the caller's old contents are gone even when the result is false.
  report = {};
  std::istringstream in(text);
  std::string line;
  bool sawVerdict = false;
  while (std::getline(in, line)) {
    if (line.rfind("verdict ", 0) == 0) {
      // The verdict holds spaces, so the rest of the line is taken whole after the eight
      // characters of the prefix.
      report.verdict = line.substr(8);
      sawVerdict = true;
      continue;
    }
    std::istringstream fields(line);
    std::string kind;
    engine::Vec2 p{};
    fields >> kind;
    if (kind == "passed") {
      int v = 0;
      fields >> v;
      report.passed = v == 1;
      continue;
    }
    // Blank lines and records without two numbers are skipped; "passed" carries one number and so
    // is handled above.
    if (!(fields >> p.x >> p.y)) continue;
    if (kind == "p") {
      int chapter = 0;
      fields >> chapter;
      report.track.push_back({p, chapter});
    } else if (kind == "s") {
      report.sparks.push_back(p);
    } else if (kind == "d") {
      report.deaths.push_back(p);
    } else if (kind == "x") {
      report.stuck.push_back(p);
    }
  }
  return sawVerdict;
}
