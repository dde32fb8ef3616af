#include "app/Backends.h"

#include "app/ProgramOptions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

BackendState AttachBackends(engine::World& world, const ProgramOptions& options) {
  (void)world;
  BackendState state;
  // Backends: each module adds its subsystem here, e.g.
  //   world.AddSubsystem(std::make_unique<engine::PhysicsSystem>(...));
  // in frame order: input, physics, audio, tweens, rendering (window or offscreen surface).

  if (!state.window && !options.headless) engine::Log::Info("No window backend yet: running headless");
  return state;
}

void ShutDownBackends() {}
