#pragma once
// The program's own world for a benchmark: the game's assets and types, the standard subsystems
// headless (every frame drawn offscreen), saves in a scratch folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/RegisterAllTypes.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/setup/StandardSubsystems.h"

inline std::unique_ptr<engine::World> MakeBenchWorld(const std::string& scratchName) {
  const std::string data = (std::filesystem::temp_directory_path() / scratchName).string();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Paths::SetPersistentDataPath(data);
  engine::Paths::SetDataPath(NOZZLE_SOURCE_ASSETS);
  engine::Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  if (auto settings = engine::ProjectSettings::Load(std::string(NOZZLE_SOURCE_ASSETS) + "/project.json"))
    engine::ProjectSettings::SetCurrent(std::move(*settings));
  static const bool registered = RegisterAllTypes();
  (void)registered;
  engine::Application::SetHeadless(true);
  auto world = std::make_unique<engine::World>();
  (void)engine::AttachStandardSubsystems(*world, {});
  return world;
}
