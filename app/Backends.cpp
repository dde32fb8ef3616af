#include "app/Backends.h"

#include <memory>

#include "app/ProgramOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"

BackendState AttachBackends(engine::World& world, const ProgramOptions& options) {
  BackendState state;
  const engine::ProjectSettings& settings = engine::ProjectSettings::Current();
  // Backends: each module adds its subsystem here, e.g.
  //   world.AddSubsystem(std::make_unique<engine::PhysicsSystem>(...));
  // in frame order: input, physics, audio, tweens, rendering (window or offscreen surface).
  // The Renderer polls SDL events in its BeginFrame, so it joins before Input (which latches them).

  // Input: the named buttons of project.json (bad entries are logged and skipped); real gamepads
  // only with a window, so headless runs see scripted input alone.
  auto& input = world.AddSubsystem(std::make_unique<engine::Input>());
  (void)input.LoadButtons(settings.inputJson);
  if (state.window) input.OpenGamepads();
  // Physics: one Box2D world for every Rigidbody2D and collider; gravity from project.json.
  world.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
  // Audio: SDL_mixer with a window, the recording silent backend headless or without a device.
  world.AddSubsystem(engine::Audio::Create(settings.audioJson, options.headless || !state.window));
  world.AddSubsystem(std::make_unique<engine::Tweens>());

  if (!state.window && !options.headless) engine::Log::Info("No window backend yet: running headless");
  return state;
}

void ShutDownBackends() {}
