#pragma once
// A script of per-frame input: what `nozzle --input FILE` plays and `--record FILE` writes. Text,
// one event per line, `#` to the end of a line is a comment, blank lines are skipped:
//
//   # frame  what     arguments
//   0        seed     12345          seeds the shared random source before the first frame
//   1        delta    0.016666668    frames from this one on last this many seconds
//   12       button   Engine0 down   a named button of project.json held from frame 12 ...
//   20       button   Engine0 up     ... and released in frame 20
//   15       key      Escape down    SDL key names ("Escape", "R", "Left Alt"); #N is scancode N
//   16       key      Escape up
//   30       pointer  1 down 640 360 pointer 0 is the mouse, 1..10 fingers; window pixels from
//   31       pointer  1 move 650 360 the top-left corner, y down
//   32       pointer  1 up           (optionally "up X Y": released at that point)
//   40       focus    lost           the window lost the focus ("gained": got it back)
//   90       quit                    the program ends after this frame
//
// Frames count as Time::FrameCount() does: 1 is the first frame. Events take effect at the start
// of their frame, before the input latch, exactly as if their SDL events had arrived just before
// it; several events of one frame apply in file order. Lines are in frame order. Only `seed` uses
// frame 0. A named button is held by the script from its down to its up line; it combines with the
// keys bound to it (held while either holds it).
//
// Input::Play runs a script; Input::StartRecording fills one from what the frames saw, so playing
// a recording gives the frames the recorded run had.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Files.h"

namespace engine {

enum class InputScriptKind : uint8_t {
  ButtonDown,
  ButtonUp,
  KeyDown,
  KeyUp,
  PointerDown,
  PointerMove,
  PointerUp,
  FocusLost,
  FocusGained,
  Delta,
  Seed,
  Quit
};

struct InputScriptEvent {
  uint64_t frame = 1;
  InputScriptKind kind = InputScriptKind::Quit;
  std::string button;        // ButtonDown, ButtonUp
  int code = 0;              // the scancode (Key*) or the pointer id (Pointer*)
  Vec2 position;             // PointerDown, PointerMove, and PointerUp with hasPosition
  bool hasPosition = false;  // PointerUp: released at `position` rather than where it was
  float delta = 0;           // Delta: seconds per frame, finite and >= 0
  uint32_t seed = 0;         // Seed
  int line = 0;              // line in the source text (0 for events added in code)

  InputScriptEvent() = default;
  InputScriptEvent(uint64_t frame_, InputScriptKind kind_) : frame(frame_), kind(kind_) {}
};

class InputScript final {
 public:
  InputScript() = default;
  explicit InputScript(std::string source) : source_(std::move(source)) {}

  // Reads a script. On the first line that cannot be read, returns nullopt and sets `error` to
  // "<source>:<line>: <reason>: <the line>".
  [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, std::string_view source,
                                                        std::string& error);
  // Reads the file `path` (errors as Parse, or the reason the file cannot be read).
  [[nodiscard]] static std::optional<InputScript> Load(const std::string& path, std::string& error);

  // Appends an event. Frames must not go down (an earlier frame than the last event's is refused
  // with an error line and false); a bad delta or pointer id is refused the same way.
  bool Add(InputScriptEvent event);
  [[nodiscard]] std::span<const InputScriptEvent> Events() const { return events_; }
  [[nodiscard]] bool Empty() const { return events_.empty(); }
  // Where the script came from (a file path), for messages.
  [[nodiscard]] const std::string& Source() const { return source_; }

  // The seed line's value, if there is one.
  [[nodiscard]] std::optional<uint32_t> Seed() const;
  // The length of frame `frame`: the last delta line at or before it, else `fallback`.
  [[nodiscard]] float DeltaAt(uint64_t frame, float fallback) const;

  // The script as text, one line per event, which Parse reads back to the same events.
  [[nodiscard]] std::string ToText() const;
  // Writes ToText() to `path` atomically; a link or anything but a regular file there is refused
  // (Files::WriteRegularFile).
  [[nodiscard]] WriteResult Save(const std::string& path) const;

  // One event as a script line (without the newline).
  [[nodiscard]] static std::string FormatEvent(const InputScriptEvent& event);
  // The name a script uses for a scancode: SDL's key name, or "#N" for a key SDL has no name for.
  [[nodiscard]] static std::string KeyName(int scancode);
  // The scancode of a key name as scripts and project.json write it, or -1.
  [[nodiscard]] static int ScancodeOf(std::string_view name);

 private:
  std::string source_;
  std::vector<InputScriptEvent> events_;
  std::vector<size_t> deltas_;  // indices of the Delta events, in frame order
};

}  // namespace engine
