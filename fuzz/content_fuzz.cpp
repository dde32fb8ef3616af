// Feeds arbitrary text to what nozzle-content reads: the kind of a data file, then `format`'s
// rewrite of a scene, template or data asset (built as `check` builds it) or the layout of any
// other JSON. Each fails cleanly or succeeds, never crashes, and rewriting what was written
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/RegisterAllTypes.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonLayout.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/save/UniqueIDComponent.h"

namespace {

// The tool's session: the game's own content (so templates and data assets named by an input
// are really read), every type registered and a world with no backends.
engine::World& SetUpOnce() {
  engine::Log::SetPrinting(false);
  engine::Paths::SetDataPath(NOZZLE_SOURCE_ASSETS);
  engine::Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  engine::Application::SetHeadless(true);
  std::optional<engine::ProjectSettings> settings =
      engine::ProjectSettings::Load(std::string(NOZZLE_SOURCE_ASSETS) + "/project.json");
  engine::ProjectSettings::SetCurrent(settings ? std::move(*settings) : engine::ProjectSettings{});
  if (!RegisterAllTypes()) std::abort();
  UniqueIDComponent::SetRegeneratesClashingIDs(true);
  static engine::World world;
  return world;
}

// A rewrite that succeeded is canonical: its own rewrite is itself.
template <class Rewrite>
void ExpectSettled(const std::string& out, Rewrite rewrite) {
  std::string again, error;
  if (!rewrite(out, again, error) || again != out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World& world = SetUpOnce();
  (void)world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out, error;
  switch (engine::SceneWriter::Classify(text)) {
    case engine::DataFileKind::Scene:
    case engine::DataFileKind::Template:
    case engine::DataFileKind::DataAsset: {
      // Under the assets folder, so a template's own path and a data asset's path are the
      // tool's (templates/Fuzz, data/Fuzz): neither names a file of the game.
      const std::string file = std::string(NOZZLE_SOURCE_ASSETS) + "/templates/Fuzz.json";
      const auto rewrite = [&file](std::string_view in, std::string& result, std::string& why) {
        return engine::SceneWriter::Rewrite(in, file, result, why);
      };
      if (rewrite(text, out, error)) ExpectSettled(out, rewrite);
      break;
    }
    case engine::DataFileKind::Other:
    case engine::DataFileKind::NotJson: {
      const auto layout = [](std::string_view in, std::string& result, std::string& why) {
        return engine::FormatJsonText(in, "fuzz.json", result, why);
      };
      if (layout(text, out, error)) ExpectSettled(out, layout);
      break;
    }
  }
  return 0;
}
