// Feeds arbitrary text to the input script reader (`nozzle --input FILE`): it reads the script or
// names the line it cannot read, never crashes, and a script it reads is written back (as
// `--record` writes one) to text that reads back to the very same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetPrinting(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<engine::InputScript> script = engine::InputScript::Parse(text, "fuzz.input", error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = script->ToText();
  const std::optional<engine::InputScript> again = engine::InputScript::Parse(written, "again.input", error);
  if (!again || again->Events().size() != script->Events().size()) std::abort();
  for (size_t i = 0; i < script->Events().size(); ++i)
    if (engine::InputScript::FormatEvent(again->Events()[i]) !=
        engine::InputScript::FormatEvent(script->Events()[i]))
      std::abort();
  // What the frame loop asks of every frame the script names.
  for (const engine::InputScriptEvent& e : script->Events()) (void)script->DeltaAt(e.frame, 1.0f / 60.0f);
  (void)script->Seed();
  return 0;
}
