#include "tests/support/GameWorld.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/RegisterAllTypes.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/Preferences.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/AppLifecycle.h"
#include "engine/setup/StandardSubsystems.h"
#include "game/save/SaveEventsManager.h"
#include "game/save/UniqueIDComponent.h"

GameWorld::GameWorld(std::string assetsRoot) { SetUp(assetsRoot, 0, 0); }

GameWorld::GameWorld(int width, int height) { SetUp(NOZZLE_SOURCE_ASSETS, width, height); }

void GameWorld::SetUp(const std::string& assetsRoot, int width, int height) {
  ForgetProcessState();
  std::string pattern = (std::filesystem::temp_directory_path() / "nozzle-game-XXXXXX").string();
  if (mkdtemp(pattern.data())) dataDir_ = pattern;
  engine::Paths::SetPersistentDataPath(dataDir_);
  engine::Paths::SetPersistentDataInMemory(false);
  engine::Paths::SetDataPath(assetsRoot);
  engine::Assets::SetRoot(assetsRoot);

  std::optional<engine::ProjectSettings> settings =
      engine::ProjectSettings::Load(engine::Paths::Join(assetsRoot, "project.json"));
  if (!settings) engine::Log::Error("GameWorld: " + assetsRoot + "/project.json did not load");
  engine::ProjectSettings::SetCurrent(settings ? std::move(*settings) : engine::ProjectSettings{});
  if (!RegisterAllTypes()) engine::Log::Error("GameWorld: some types are registered twice");

  engine::Application::SetHeadless(true);
  engine::AppLifecycle::Reset();
  world_ = std::make_unique<engine::World>();
  const engine::ProjectSettings& current = engine::ProjectSettings::Current();
  engine::Time::SetFixedDeltaTime(current.fixedTimestep);
  engine::Time::SetMaximumDeltaTime(current.maximumDeltaTime);
  engine::StandardSubsystemOptions options;
  options.width = width;
  options.height = height;
  (void)engine::AttachStandardSubsystems(*world_, std::move(options));
}

GameWorld::~GameWorld() {
  world_.reset();
  ForgetProcessState();
  std::error_code ec;
  // Saves still on their way land first: the folder goes after them.
  engine::BackgroundWriter::Shared().Drain();
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

// A test binary runs many worlds in one process: what one test loaded or recorded must not reach
// the next, so each world starts, and leaves, with an empty asset cache and event registry, the
// preferences of its own data folder and the game's own rule for clashing IDs.
void GameWorld::ForgetProcessState() {
  engine::Assets::Clear();
  engine::Preferences::Reload();
  SaveEventsManager::Instance().LoadDataFromSave({});
  UniqueIDComponent::SetRegeneratesClashingIDs(std::nullopt);
}

void GameWorld::RunFrames(int count, float delta) {
  for (int i = 0; i < count; ++i) world_->RunFrame(delta);
}
