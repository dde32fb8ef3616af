/*
 * Records timed poses, plays them back between samples, and turns a track into lines of text and
 * back. Add keeps samples in time order and gives each character template an index by first
 * appearance; At relies on that order for its binary search. Text writes the character lines ahead
 * of the samples, because Parse checks a sample's character index against those read so far. Parse
 * fills its output as it goes, so after a false return the output may hold part of a track.
 */
#include "game/trial/GhostTrack.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {
constexpr const char* kHeader = "nozzle-ghost 1";

std::string Fixed(double v, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}
}  // namespace

void GhostTrack::Add(double t, engine::Vec2 position, float degrees, int chapter,
                     const std::string& characterTemplate) {
  // An equal time is accepted, so two samples may share one moment; only a step backwards is
  // dropped.
  if (!samples.empty() && t < samples.back().t) return;
  auto it = std::find(characters.begin(), characters.end(), characterTemplate);
  // insert returns the new entry's position, so the index below comes out the same way for known
  // and new characters.
  if (it == characters.end()) it = characters.insert(characters.end(), characterTemplate);
  samples.push_back({t, position, degrees, chapter, static_cast<int>(it - characters.begin())});
}

const GhostTrack::Sample* GhostTrack::At(double t, Sample& between) const {
  if (samples.empty()) return nullptr;
  // Finds the first sample at or after `t`: an exact hit lands on `b` with f = 1, and `a` is
  // strictly earlier.
  auto after = std::lower_bound(samples.begin(), samples.end(), t,
                                [](const Sample& s, double time) { return s.t < time; });
  if (after == samples.begin()) return &samples.front();
  if (after == samples.end()) return &samples.back();
  const Sample& a = *(after - 1);
  const Sample& b = *after;
  const float f = b.t > a.t ? static_cast<float>((t - a.t) / (b.t - a.t)) : 1.0f;
  // Chapter and character cannot be blended, so they come from the nearer sample; time, position
  // and angle are overwritten below.
  between = f < 0.5f ? a : b;
  between.t = t;
  between.position = a.position + (b.position - a.position) * f;
  // From 170 to -170 the raw turn is -340, which becomes +20: halfway the pose is at 180, not at
  // 0.
  float turn = b.degrees - a.degrees;  // the short way round
  while (turn > 180) turn -= 360;
  while (turn < -180) turn += 360;
  between.degrees = a.degrees + turn * f;
  return &between;
}

std::string GhostTrack::Text() const {
  std::string out = std::string(kHeader) + "\nbuild " + build + "\n";
  for (size_t i = 0; i < characters.size(); ++i) out += "character " + std::to_string(i) + " " + characters[i] + "\n";
  for (const Split& s : splits)
    out += "split " + std::to_string(s.chapter) + " " + Fixed(s.t, 4) + " " + Fixed(s.position.x, 4) + " " +
           Fixed(s.position.y, 4) + "\n";
  for (const Sample& s : samples)
    out += "s " + Fixed(s.t, 4) + " " + Fixed(s.position.x, 4) + " " + Fixed(s.position.y, 4) + " " +
           Fixed(s.degrees, 2) + " " + std::to_string(s.chapter) + " " + std::to_string(s.character) + "\n";
  if (end) out += "end " + Fixed(*end, 4) + "\n";
  return out;
}

bool GhostTrack::Parse(const std::string& text, const std::string& thisBuild, GhostTrack& out,
                       std::string& error) {
  out = {};
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "not a ghost track";
    return false;
  }
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    bool ok = true;
    if (kind == "build") {
      ok = static_cast<bool>(fields >> out.build);
    } else if (kind == "character") {
      size_t index = 0;
      std::string path;
      // Indexes must run 0, 1, 2 in order, since samples refer to characters by their place in the
      // vector.
      ok = fields >> index >> path && index == out.characters.size();
      out.characters.push_back(path);
    } else if (kind == "split") {
      Split s;
      ok = static_cast<bool>(fields >> s.chapter >> s.t >> s.position.x >> s.position.y);
      out.splits.push_back(s);
    } else if (kind == "s") {
      Sample s;
      // Refuses a sample whose character has no line yet or whose time runs backwards, which keeps
      // At's search valid on a loaded track.
      ok = fields >> s.t >> s.position.x >> s.position.y >> s.degrees >> s.chapter >> s.character &&
           s.character >= 0 && static_cast<size_t>(s.character) < out.characters.size() &&
           (out.samples.empty() || s.t >= out.samples.back().t);
      out.samples.push_back(s);
    } else if (kind == "end") {
      double t = 0;
      ok = static_cast<bool>(fields >> t);
      out.end = t;
    } else if (!kind.empty()) {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + " cannot be read: " + line.substr(0, 80);
      return false;
    }
  }
  // Compared only after every line has been read, so a malformed line is reported before a build
  // mismatch.
  if (out.build != thisBuild) {
    error = "it was recorded by nozzle " + (out.build.empty() ? std::string("of no known version") : out.build) +
            ", and this is nozzle " + thisBuild + ": its run would not fly the same in this world";
    return false;
  }
  return true;
}
