/*
 * Reads the project file into a settings value and holds the one the program runs with. Load fills
 * a fresh value, checks its ranges, then copies the module sections as text; the first problem is
 * logged and ends it with nullopt. Load leaves the current settings alone: its result takes effect
 * once passed to SetCurrent.
 */
#include "engine/data/ProjectSettings.h"

#include "engine/data/JsonFieldReader.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

ProjectSettings& CurrentSettings() {
  static ProjectSettings settings;
  return settings;
}

// A step this small would run the fixed-step loop without end on one frame.
constexpr float kMinFixedTimestep = 0.0001f;

}  // namespace

int ProjectSettings::LayerIndex(std::string_view name) const {
  // Unnamed layers are stored as "", so an empty name would otherwise match the first unused slot.
  if (name.empty()) return -1;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::string& path) {
  std::string error;
  JsonDocument document;
  if (!JsonFieldReader::ParseFile(path, document, error) ||
      !JsonFieldReader::CheckVersion(document.Root(), path, error)) {
    Log::Error(error);
    return std::nullopt;
  }
  ProjectSettings s;
  std::vector<std::string> layerNames;
  const JsonValue& root = document.Root();
  // Tells a missing list, which keeps the "Default" layer, from an empty one, which clears every
  // name.
  const bool hasLayers = root.Find("layers") != nullptr;
  JsonReadContext context;
  context.file = path;
  const auto fields = [&](FieldVisitor& v) {
    v("firstScene", s.firstScene);
    v("fixedTimestep", s.fixedTimestep);
    v("maximumDeltaTime", s.maximumDeltaTime);
    v("gravity", s.gravity);
    v("tags", s.tags);
    v("layers", layerNames);
  };
  if (!JsonFieldReader::Read(root, fields, context, "", "",
                             {"version", "input", "ui", "audio", "render", "physics"}, error)) {
    Log::Error(error);
    return std::nullopt;
  }
  const auto fail = [&path](std::string_view key, std::string_view reason) {
    Log::Error(JsonFieldReader::Where(path, "", key) + ": " + std::string(reason));
    return std::nullopt;
  };
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(s.fixedTimestep >= kMinFixedTimestep))
    return fail("fixedTimestep", "must be at least 0.0001 seconds");
  if (!(s.maximumDeltaTime > 0)) return fail("maximumDeltaTime", "must be greater than 0");
  if (hasLayers) {
    if (layerNames.size() > s.layers.size()) return fail("layers", "at most 32 layer names");
    // The file's list replaces the defaults: two names fill layers 0 and 1, and 2 to 31 become
    // unnamed.
    s.layers = {};
    for (size_t i = 0; i < layerNames.size(); ++i) s.layers[i] = layerNames[i];
  }
  // Module sections stay JSON text; each module reads its own.
  const std::pair<const char*, std::string*> sections[] = {{"input", &s.inputJson},
                                                           {"ui", &s.uiJson},
                                                           {"audio", &s.audioJson},
                                                           {"render", &s.renderJson},
                                                           {"physics", &s.physicsJson}};
  for (const auto& [key, text] : sections) {
    const JsonValue* it = root.Find(key);
    if (!it) continue;
    if (!it->IsObject())
      return fail(key, std::string("expected an object, got ") + JsonFieldReader::KindName(*it));
    *text = it->Dump();
  }
  return s;
}

const ProjectSettings& ProjectSettings::Current() { return CurrentSettings(); }

// Assigns in place: references from Current() stay valid and show the new values, but views into
// the old strings do not survive.
void ProjectSettings::SetCurrent(ProjectSettings settings) { CurrentSettings() = std::move(settings); }

}  // namespace engine
