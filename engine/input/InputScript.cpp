/*
 * Turns input scripts from text into a list of events and back, and looks up the seed and frame
 * deltas in that list. Parse cuts each line at its comment, splits the rest into words, fills one
 * event, has Check test it and passes it to Add; Load feeds it the text of a file. Events enter
 * only through Add, which keeps events_ in frame order and deltas_ in step with it, and both Seed
 * and DeltaAt rely on that order. ToText goes the other way through FormatEvent, with key names
 * and numbers spelled so that they read back.
 */
#include "engine/input/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/PointerEvent.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// One past the last scancode, so a usable code lies in 1..kScancodeCount - 1; 0 is
// SDL_SCANCODE_UNKNOWN.
constexpr int kScancodeCount = SDL_NUM_SCANCODES;

// The words are views into `line`, so they are good only as long as the text behind it. '\r'
// splits like a space, which lets files with CRLF line ends read the same.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole text has to be the number: "12x" stops at the x and fails, though `out` may hold 12 by
// then. from_chars takes no leading space or '+', no '-' for an unsigned type, and fails on a
// value too large for T.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// from_chars reads "inf" and "nan" as floats, hence the extra test.
bool ParseCoordinate(std::string_view text, float& out) {
  return ParseNumber(text, out) && std::isfinite(out);
}

// A comment starts at a '#' that begins a word (after any of the white space Tokens splits at),
// unless a digit follows it ("#42" names scancode 42).
size_t CommentStart(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '#' || (i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t' && line[i - 1] != '\r'))
      continue;
    if (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') continue;
    return i;
  }
  return line.size();
}

// Puts a name of several words back together with single spaces, so a wider gap inside "Left Alt"
// does not matter.
std::string Join(std::span<const std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// to_chars without a precision gives the shortest text that reads back to the same float, so a
// recorded delta or point survives saving and loading exactly.
std::string FloatText(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// "" when the event can be in a script; else why not.
std::string Check(const InputScriptEvent& e) {
  switch (e.kind) {
    case InputScriptKind::ButtonDown:
    case InputScriptKind::ButtonUp:
      if (e.button.empty()) return "a button needs a name";
      break;
    case InputScriptKind::KeyDown:
    case InputScriptKind::KeyUp:
      if (e.code <= 0 || e.code >= kScancodeCount) return "key " + std::to_string(e.code) + " is no scancode";
      break;
    case InputScriptKind::PointerDown:
    case InputScriptKind::PointerMove:
    case InputScriptKind::PointerUp:
      if (e.code < kMousePointerId || e.code > kMaxTouchPointers)
        return "pointer id " + std::to_string(e.code) + " is outside 0.." + std::to_string(kMaxTouchPointers);
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return "the point is not finite";
      break;
    case InputScriptKind::Delta:
      // isfinite has to be asked too, because NaN < 0 is false and would pass.
      if (!std::isfinite(e.delta) || e.delta < 0) return "a frame delta is a finite number of seconds >= 0";
      break;
    default:
      break;
  }
  if (e.kind == InputScriptKind::Seed && e.frame != 0) return "seed belongs to frame 0";
  if (e.kind != InputScriptKind::Seed && e.frame == 0) return "events start at frame 1 (frame 0 is for seed)";
  return "";
}

}  // namespace

int InputScript::ScancodeOf(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    int code = 0;
    // A number out of range, such as "#0", gives -1 at once and is not tried as a name; a lone "#"
    // does go on to the name lookup.
    if (ParseNumber(name.substr(1), code) && code > 0 && code < kScancodeCount) return code;
    return -1;
  }
  const std::string text(name);
  SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) {
    // Names are tried as scancode names first and as keycode names second; a keycode is turned
    // into a scancode through the current keyboard layout.
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    if (key != SDLK_UNKNOWN) sc = SDL_GetScancodeFromKey(key);
  }
  return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

std::string InputScript::KeyName(int scancode) {
  if (scancode > 0 && scancode < kScancodeCount) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // A name that reads back as another key (or not at all), or that holds a '#' a script would
    // take for a comment, is written as its number.
    if (name && *name && std::string_view(name).find('#') == std::string_view::npos &&
        ScancodeOf(name) == scancode)
      return name;
  }
  std::string numbered = "#";  // appended, not concatenated: GCC 12 warns wrongly on "#" + text
  numbered += std::to_string(scancode);
  return numbered;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
  InputScript script{std::string(source)};
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    // Without a further newline find returns npos, which min turns into the end of the text; pos
    // then becomes text.size() + 1 and the loop ends.
    const size_t eol = std::min(text.find('\n', pos), text.size());
    const std::string_view fullLine = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    const std::string_view line = fullLine.substr(0, CommentStart(fullLine));
    const std::vector<std::string_view> t = Tokens(line);
    if (t.empty()) continue;

    auto fail = [&](const std::string& reason) {
      std::string shown(fullLine);
      if (!shown.empty() && shown.back() == '\r') shown.pop_back();
      error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + reason + ": " + shown;
      return std::nullopt;
    };

    InputScriptEvent e;
    e.line = lineNumber;
    if (!ParseNumber(t[0], e.frame)) return fail("expected a frame number first");
    if (t.size() < 2) return fail("expected what happens after the frame number");
    const std::string_view what = t[1];
    const auto args = std::span<const std::string_view>(t).subspan(2);

    if (what == "button" || what == "key") {
      // The last word is the action and everything before it the name: "15 key Left Alt down"
      // gives the args Left, Alt, down and the name "Left Alt". Requiring two args means the name
      // is never empty here.
      if (args.size() < 2 || (args.back() != "down" && args.back() != "up"))
        return fail("expected \"" + std::string(what) + " NAME down\" or \"" + std::string(what) +
                    " NAME up\"");
      const bool down = args.back() == "down";
      const std::string name = Join(args.first(args.size() - 1));
      if (what == "button") {
        e.kind = down ? InputScriptKind::ButtonDown : InputScriptKind::ButtonUp;
        e.button = name;
      } else {
        e.kind = down ? InputScriptKind::KeyDown : InputScriptKind::KeyUp;
        e.code = ScancodeOf(name);
        if (e.code < 0) return fail("unknown key name \"" + name + "\"");
      }
    } else if (what == "pointer") {
      if (args.size() < 2 || !ParseNumber(args[0], e.code))
        return fail("expected \"pointer ID down X Y\", \"pointer ID move X Y\" or \"pointer ID up [X Y]\"");
      const std::string_view action = args[1];
      const bool upWithoutPoint = action == "up" && args.size() == 2;
      if (action != "down" && action != "move" && action != "up")
        return fail("a pointer goes down, moves or goes up, not \"" + std::string(action) + "\"");
      if (!upWithoutPoint && (args.size() != 4 || !ParseCoordinate(args[2], e.position.x) ||
                              !ParseCoordinate(args[3], e.position.y)))
        return fail("expected a point \"X Y\" after \"" + std::string(action) + "\"");
      e.kind = action == "down"   ? InputScriptKind::PointerDown
               : action == "move" ? InputScriptKind::PointerMove
                                  : InputScriptKind::PointerUp;
      e.hasPosition = action == "up" && !upWithoutPoint;
    } else if (what == "focus") {
      if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained"))
        return fail("expected \"focus lost\" or \"focus gained\"");
      e.kind = args[0] == "lost" ? InputScriptKind::FocusLost : InputScriptKind::FocusGained;
    } else if (what == "delta") {
      // A negative or infinite number still parses here and is refused by Check below.
      if (args.size() != 1 || !ParseNumber(args[0], e.delta)) return fail("expected \"delta SECONDS\"");
      e.kind = InputScriptKind::Delta;
    } else if (what == "seed") {
      if (args.size() != 1 || !ParseNumber(args[0], e.seed))
        return fail("expected \"seed N\" (0..4294967295)");
      e.kind = InputScriptKind::Seed;
    } else if (what == "quit") {
      if (!args.empty()) return fail("quit takes nothing after it");
      e.kind = InputScriptKind::Quit;
    } else {
      return fail("unknown event \"" + std::string(what) +
                  "\" (button, key, pointer, focus, delta, seed or quit)");
    }

    // Add makes the same two tests, but it logs its refusal; doing them first puts the source and
    // line into `error`, and Add cannot refuse what gets past them.
    if (std::string reason = Check(e); !reason.empty()) return fail(reason);
    if (!script.events_.empty() && e.frame < script.events_.back().frame)
      return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                  std::to_string(script.events_.back().frame) + "; lines go in frame order");
    (void)script.Add(std::move(e));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  const std::optional<std::string> text = Files::ReadAll(path, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error);
}

// A refused event leaves both lists as they were. Equal frames are fine, and events of one frame
// keep the order they were added in.
bool InputScript::Add(InputScriptEvent event) {
  std::string reason = Check(event);
  if (reason.empty() && !events_.empty() && event.frame < events_.back().frame)
    reason =
        "frame " + std::to_string(event.frame) + " is before frame " + std::to_string(events_.back().frame);
  if (!reason.empty()) {
    Log::Error("InputScript: event refused: " + reason);
    return false;
  }
  // Taken before the push, size() is the index the event is about to get: a seed, a delta, a key
  // and a delta leave deltas_ as {1, 3}.
  if (event.kind == InputScriptKind::Delta) deltas_.push_back(events_.size());
  events_.push_back(std::move(event));
  return true;
}

// The first event settles it: Check lets only seeds into frame 0, so it is either a seed or
// already past that frame. Of several seed lines the first counts.
std::optional<uint32_t> InputScript::Seed() const {
  for (const InputScriptEvent& e : events_) {
    if (e.frame > 0) break;
    if (e.kind == InputScriptKind::Seed) return e.seed;
  }
  return std::nullopt;
}

float InputScript::DeltaAt(uint64_t frame, float fallback) const {
  // The last delta line at or before `frame`: deltas_ is in frame order.
  const auto after = std::upper_bound(deltas_.begin(), deltas_.end(), frame,
                                      [this](uint64_t f, size_t index) { return f < events_[index].frame; });
  // With deltas at frames 1 and 50, frame 49 finds the one at 50 as the first beyond it and steps
  // back to the one at 1. Of two deltas in one frame the later one wins. begin() means that none
  // has come yet.
  return after == deltas_.begin() ? fallback : events_[*(after - 1)].delta;
}

std::string InputScript::FormatEvent(const InputScriptEvent& e) {
  // Built by appending: GCC 12 reports false overlaps in chains of string concatenations.
  std::string out = std::to_string(e.frame);
  auto point = [&e, &out] {
    out += ' ';
    out += FloatText(e.position.x);
    out += ' ';
    out += FloatText(e.position.y);
  };
  switch (e.kind) {
    case InputScriptKind::ButtonDown:
    case InputScriptKind::ButtonUp:
      out += " button ";
      out += e.button;
      out += e.kind == InputScriptKind::ButtonDown ? " down" : " up";
      break;
    case InputScriptKind::KeyDown:
    case InputScriptKind::KeyUp:
      out += " key ";
      out += KeyName(e.code);
      out += e.kind == InputScriptKind::KeyDown ? " down" : " up";
      break;
    case InputScriptKind::PointerDown:
    case InputScriptKind::PointerMove:
    case InputScriptKind::PointerUp:
      out += " pointer ";
      out += std::to_string(e.code);
      out += e.kind == InputScriptKind::PointerDown   ? " down"
             : e.kind == InputScriptKind::PointerMove ? " move"
                                                      : " up";
      // A release without a point is written without one, so that hasPosition stays false when the
      // line is read back.
      if (e.kind != InputScriptKind::PointerUp || e.hasPosition) point();
      break;
    case InputScriptKind::FocusLost:
      out += " focus lost";
      break;
    case InputScriptKind::FocusGained:
      out += " focus gained";
      break;
    case InputScriptKind::Delta:
      out += " delta ";
      out += FloatText(e.delta);
      break;
    case InputScriptKind::Seed:
      out += " seed ";
      out += std::to_string(e.seed);
      break;
    case InputScriptKind::Quit:
      out += " quit";
      break;
  }
  return out;
}

// Comments, blank lines and the source's own spacing are not in the events, so saving a parsed
// script loses them.
std::string InputScript::ToText() const {
  std::string text;
  for (const InputScriptEvent& e : events_) {
    text += FormatEvent(e);
    text += '\n';
  }
  return text;
}

WriteResult InputScript::Save(const std::string& path) const { return Files::WriteRegularFile(path, ToText()); }

}  // namespace engine
