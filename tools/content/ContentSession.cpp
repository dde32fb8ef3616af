#include <cstdlib>
#include <optional>
#include <utility>

#include "app/RegisterAllTypes.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/save/UniqueIDComponent.h"
#include "tools/content/ContentTool.h"

ContentSession::ContentSession() {
  // The tools edit the source tree's content unless $NOZZLE_ASSETS names another folder.
  const char* env = std::getenv("NOZZLE_ASSETS");
  assetsRoot_ = env && env[0] != '\0' ? engine::Paths::FindAssetsFolder() : std::string(NOZZLE_SOURCE_ASSETS);
  if (assetsRoot_.empty()) return;
  engine::Paths::SetDataPath(assetsRoot_);
  engine::Assets::SetRoot(assetsRoot_);
  engine::Application::SetHeadless(true);

  const std::string file = engine::Paths::Join(assetsRoot_, "project.json");
  std::optional<engine::ProjectSettings> settings;
  {
    engine::LogCapture capture;
    settings = engine::ProjectSettings::Load(file);
    for (const engine::LogEntry& e : capture.Entries())
      if (e.level == engine::LogLevel::Error) setUpErrors_.push_back(e.text);
  }
  if (!settings) {
    if (setUpErrors_.empty()) setUpErrors_.push_back(file + ": did not load");
    return;
  }
  engine::ProjectSettings::SetCurrent(std::move(*settings));
  if (!RegisterAllTypes()) {
    setUpErrors_.push_back("the types above are registered twice");
    return;
  }
  // The tool authors files, as an editor does: an object read without an ID, or with one another
  // object holds, gets a new one (stamp-ids writes them; the other commands never save it).
  UniqueIDComponent::SetRegeneratesClashingIDs(true);
  // Files are built and taken apart again without being woken: no backend is needed.
  world_ = std::make_unique<engine::World>();
}

ContentSession::~ContentSession() = default;
