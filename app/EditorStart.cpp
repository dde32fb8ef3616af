// The level editor's start: nozzle --editor --scene NAME.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/editor/Editor.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/CharacterStartPosition.h"
#include "game/pilot/PilotVerdict.h"

using engine::Log;

namespace {

// A new level starts as a copy of this scene, named after itself where it names its own level.
constexpr const char* kStarterScene = "LevelStarter";

// Every template under assets/templates/ but the UI's and the game instance (which a level holds
// once, from its start): what the add list offers, blocks first.
std::vector<std::string> LevelTemplates() {
  std::vector<std::string> out;
  const std::filesystem::path root = std::filesystem::path(engine::Assets::Root()) / "templates";
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string path = "templates/" + std::filesystem::relative(it->path(), root).replace_extension().generic_string();
    if (path.rfind("templates/ui/", 0) == 0 || path == "templates/GameInstance") continue;
    out.push_back(std::move(path));
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const bool ab = a.rfind("templates/blocks/", 0) == 0, bb = b.rfind("templates/blocks/", 0) == 0;
    return ab != bb ? ab : a < b;
  });
  return out;
}

std::string StarterText(const std::string& sceneName) {
  const std::string file = engine::Paths::Join(engine::Assets::Root(), std::string("scenes/") + kStarterScene + ".json");
  std::optional<std::string> text = engine::Files::ReadAll(file);
  if (!text) return "";
  const std::string own = std::string("\"") + kStarterScene + "\"";
  for (size_t at = text->find(own); at != std::string::npos; at = text->find(own, at + 1))
    text->replace(at, own.size(), "\"" + sceneName + "\"");
  return *text;
}

}  // namespace

bool Program::StartEditor(engine::World& world, bool window) {
  auto& editor = world.AddSubsystem(std::make_unique<engine::Editor>(world));
  editor.SetTemplates(LevelTemplates());
  editor.SetCheck(std::make_unique<PilotVerdict>("/proc/self/exe"));
  editor.SetStartMarkerTag(CharacterStartPosition::Tag);
  editor.Document().SetUniqueIdComponent("UniqueIDComponent", "id");
  // Nobody watches a headless run's frames: each check is waited for, so a script sees its verdict.
  editor.SetWaitForChecks(!window);
  std::string error;
  if (!editor.Open(options_.scene, StarterText(options_.scene), error)) {
    Log::Error("Cannot open the editor on \"" + options_.scene + "\": " + error);
    return false;
  }
  Log::Info("editor: editing " + editor.Document().Path());
  return true;
}
